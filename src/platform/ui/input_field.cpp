#include "platform/ui/input_field.h"

#include "platform/fields.h"
#include "platform/ui/named_component.h"
#include "platform/log.h"
#include "platform/ui/text.h"

namespace platform::ui {

namespace {
// Characters, not bytes: a UTF-8 continuation byte does not start a character.
size_t characterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string firstCharacters(const std::string& s, size_t count) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == count) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}
}  // namespace

void InputField::fields(FieldVisitor& v) {
    Selectable::fields(v);
    v.field("text", text_);
    v.field("characterLimit", characterLimit_);
    v.ref("textComponent", textObject_);
    v.ref("placeholder", placeholderObject_);
    v.records("onValueChanged", onValueChanged_);
    v.records("onEndEdit", onEndEdit_);
}

void InputField::load() {
    Selectable::load();
    textComponent_ = componentNamedBy<Text>(textObject_, *this, "textComponent", "Text");
    placeholder_ = componentNamedBy<Graphic>(placeholderObject_, *this, "placeholder", "graphic");
    if (characterLimit_ < 0) {
        log::error("InputField '" + name() + "': characterLimit cannot be negative; no limit");
        characterLimit_ = 0;
    }
    text_ = limited(text_);
    updateVisuals();
}

std::string InputField::limited(const std::string& text) const {
    if (characterLimit_ <= 0 || characterCount(text) <= size_t(characterLimit_)) return text;
    return firstCharacters(text, size_t(characterLimit_));
}

void InputField::setText(const std::string& text) { apply(text, true); }
void InputField::setTextWithoutNotify(const std::string& text) { apply(text, false); }

void InputField::setCharacterLimit(int limit) {
    characterLimit_ = limit > 0 ? limit : 0;
    setText(text_);
}

void InputField::apply(const std::string& text, bool notify) {
    std::string value = limited(text);
    if (value == text_) return;
    text_ = std::move(value);
    updateVisuals();
    if (!notify) return;
    valueChanged.raise(text_);
    runBindings(onValueChanged_, *this, "onValueChanged", OpArg(text_));
}

void InputField::typeText(const std::string& typed) { setText(text_ + typed); }

void InputField::endEdit() {
    editing_ = false;
    endEdited.raise(text_);
    runBindings(onEndEdit_, *this, "onEndEdit", OpArg(text_));
}

void InputField::onClick() { editing_ = true; }

void InputField::onDeselected() {
    if (editing_) endEdit();
}

void InputField::updateVisuals() {
    if (textComponent_) textComponent_->setText(text_);
    if (placeholder_) placeholder_->setEnabled(text_.empty());
}

}  // namespace platform::ui
