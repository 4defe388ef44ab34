#pragma once
// A text entry field. A click selects it and starts editing; typed text goes in up to
// characterLimit characters (0: no limit); the edit ends when the field loses the
// selection. Its text widget shows the text, its placeholder graphic shows while the
// text is empty.
#include <string>
#include <vector>

#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

class Graphic;
class Text;

class InputField : public Selectable {
public:
    void fields(FieldVisitor& v) override;
    void load() override;

    const std::string& text() const { return text_; }
    // Cut to the limit; raises `valueChanged` and runs "onValueChanged" when it changes.
    void setText(const std::string& text);
    void setTextWithoutNotify(const std::string& text);
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit);

    bool isEditing() const { return editing_; }
    // Typed text at the end of the field (a keyboard backend feeds this while editing).
    void typeText(const std::string& typed);
    // Raises `endEdit` and runs "onEndEdit" with the text.
    void endEdit();

    Event<const std::string&> valueChanged;
    Event<const std::string&> endEdited;

    void onDeselected() override;

protected:
    void onClick() override;

private:
    std::string limited(const std::string& text) const;
    void apply(const std::string& text, bool notify);
    void updateVisuals();

    std::string text_;
    int characterLimit_ = 0;
    GameObject* textObject_ = nullptr;
    GameObject* placeholderObject_ = nullptr;
    Text* textComponent_ = nullptr;
    Graphic* placeholder_ = nullptr;
    std::vector<Binding> onValueChanged_;
    std::vector<Binding> onEndEdit_;
    bool editing_ = false;
};

}  // namespace platform::ui
