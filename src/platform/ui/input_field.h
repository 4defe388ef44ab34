#pragma once
// A text entry field. A click (or Enter on the selected field, or moving the selection onto
// it with the keyboard) starts editing; typed text goes in at the caret, replacing the
// selected part, up to characterLimit characters (0: no limit). Backspace, Delete,
// Left/Right, Home/End move and cut by characters, with Shift they extend the selection.
// Enter ends the edit and presses the field's submit button, as a click on it would;
// Escape ends the edit and keeps the text. The edit also ends when the field loses the
// selection. Its text widget shows the text (with an input method's unfinished
// composition at the caret), its placeholder graphic shows while both are empty.
#include <string>
#include <vector>

#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

class Graphic;
class Text;

// What the caret, the selection and the composition cover in the shown text, in bytes.
struct EditView {
    size_t caret = 0;
    size_t selectionStart = 0, selectionEnd = 0;
    size_t compositionStart = 0, compositionEnd = 0;
};

enum class EditKey { Backspace, Delete, Left, Right, Home, End, SelectAll };

class InputField : public Selectable {
public:
    void fields(FieldVisitor& v) override;
    void load() override;

    const std::string& text() const { return text_; }
    // Cut to the limit; raises `valueChanged` and runs "onValueChanged" when it changes.
    // The caret goes to the end.
    void setText(const std::string& text);
    void setTextWithoutNotify(const std::string& text);
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit);

    bool isEditing() const { return editing_; }
    void beginEdit();
    // Typed text at the caret, over the selection, as far as the limit lets it in.
    void typeText(const std::string& typed);
    void setComposition(const std::string& composing);
    void editKey(EditKey key, bool extendSelection = false);
    // Enter: ends the edit, then presses the submit button if it can be pressed.
    void submit();
    // Raises `endEdit` and runs "onEndEdit" with the text.
    void endEdit();

    // Caret and selection as character positions in the text.
    size_t caretCharacter() const;
    size_t selectionAnchorCharacter() const;
    const std::string& composition() const { return composition_; }
    // What the text widget shows while editing, and where the caret, selection and
    // composition lie in it.
    EditView editView() const;
    Text* textComponent() const { return textComponent_; }
    Selectable* submitButton() const { return submitButton_; }

    Event<const std::string&> valueChanged;
    Event<const std::string&> endEdited;

    void onSelected() override;
    void onDeselected() override;

protected:
    void onClick() override;

private:
    std::string limited(const std::string& text) const;
    void apply(const std::string& text, bool notify);
    void replaceSelection(const std::string& with);
    bool hasSelection() const { return anchor_ != caret_; }
    void updateVisuals();

    std::string text_;
    size_t caret_ = 0, anchor_ = 0;  // byte offsets at character starts
    std::string composition_;
    int characterLimit_ = 0;
    GameObject* textObject_ = nullptr;
    GameObject* placeholderObject_ = nullptr;
    GameObject* submitObject_ = nullptr;
    Text* textComponent_ = nullptr;
    Graphic* placeholder_ = nullptr;
    Selectable* submitButton_ = nullptr;
    std::vector<Binding> onValueChanged_;
    std::vector<Binding> onEndEdit_;
    bool editing_ = false;
};

}  // namespace platform::ui
