#pragma once
// A line or block of text, drawn in a font at a size, aligned inside its rectangle.
#include <string>

#include "platform/ui/graphic.h"

namespace platform::ui {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    void fields(FieldVisitor& v) override;
    void load() override;

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    // A font id ("fonts/DejaVuSans"); empty: the interface's default font.
    const std::string& font() const { return font_; }
    void setFont(std::string font) { font_ = std::move(font); }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
    // A thin edge drawn round every letter so the text reads on any background; an alpha
    // of 0 (the default) draws none.
    Color outlineColor() const { return outlineColor_; }
    void setOutlineColor(Color color) { outlineColor_ = color; }

private:
    std::string text_;
    int fontSize_ = 14;
    std::string font_;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    Color outlineColor_{0, 0, 0, 0};
};

}  // namespace platform::ui
