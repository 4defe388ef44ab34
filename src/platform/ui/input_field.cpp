/*
 * Edits one line of UTF-8 text through a caret and an anchor, both byte offsets moved by whole
 * characters. Typed text is cleaned, cut to the room the limit leaves and put over the selection,
 * while setText replaces the whole value. Both paths store the text and refresh the widgets before
 * raising valueChanged and running the bindings, so listeners find the field up to date.
 * Unfinished composition stays apart from the text and is only merged into what is shown.
 */
#include "platform/ui/input_field.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/named_component.h"
#include "platform/ui/text.h"

namespace platform::ui {

namespace {
// Continuation bytes have the top bits 10. In the two bytes C3 A9 of one accented letter, C3
// starts the character and A9 does not.
bool startsCharacter(unsigned char c) { return (c & 0xC0) != 0x80; }

// Characters, not bytes: a UTF-8 continuation byte does not start a character.
size_t characterCount(const std::string& s, size_t from = 0, size_t to = std::string::npos) {
    size_t n = 0;
    // Both bounds are byte offsets, and the default end is cut back to the string's size.
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i) n += startsCharacter(static_cast<unsigned char>(s[i]));
    return n;
}

// The byte offset after the first `count` characters.
size_t byteOffsetOf(const std::string& s, size_t count) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (startsCharacter(static_cast<unsigned char>(s[i]))) {
            // Tested before counting, so the result is where character number `count` begins. With
            // a two-byte character between "a" and "b", a count of 2 gives offset 3; a count past
            // the end gives the size.
            if (n == count) return i;
            ++n;
        }
    }
    return s.size();
}

size_t previousCharacter(const std::string& s, size_t at) {
    if (at == 0) return 0;
    // Steps back at least one byte, then on over continuation bytes, so the result is a character
    // start or 0.
    do --at;
    while (at > 0 && !startsCharacter(static_cast<unsigned char>(s[at])));
    return at;
}

size_t nextCharacter(const std::string& s, size_t at) {
    if (at >= s.size()) return s.size();
    do ++at;
    while (at < s.size() && !startsCharacter(static_cast<unsigned char>(s[at])));
    return at;
}

// Drops bytes that cannot be UTF-8 and control characters; typed text is one line.
std::string cleanTyped(const std::string& typed) {
    std::string out;
    for (size_t i = 0; i < typed.size();) {
        auto c = static_cast<unsigned char>(typed[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot lead,
        // such as a stray continuation byte.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool whole = length > 0 && i + length <= typed.size();
        for (size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(typed[i + k]) & 0xC0) == 0x80;
        // A broken sequence loses one byte at a time, so good characters right after it are kept.
        if (!whole) { ++i; continue; }
        if (length > 1 || (c >= 0x20 && c != 0x7F)) out.append(typed, i, length);
        i += length;
    }
    return out;
}
}  // namespace

void InputField::fields(FieldVisitor& v) {
    Selectable::fields(v);
    v.field("text", text_);
    v.field("characterLimit", characterLimit_);
    v.ref("textComponent", textObject_);
    v.ref("placeholder", placeholderObject_);
    v.ref("submitButton", submitObject_);
    v.records("onValueChanged", onValueChanged_);
    v.records("onEndEdit", onEndEdit_);
}

void InputField::load() {
    Selectable::load();
    textComponent_ = componentNamedBy<Text>(textObject_, *this, "textComponent", "Text");
    placeholder_ = componentNamedBy<Graphic>(placeholderObject_, *this, "placeholder", "graphic");
    submitButton_ = componentNamedBy<Selectable>(submitObject_, *this, "submitButton", "button");
    if (characterLimit_ < 0) {
        log::error("InputField '" + name() + "': characterLimit cannot be negative; no limit");
        characterLimit_ = 0;
    }
    text_ = limited(text_);
    // The text is set directly rather than through apply, so loading raises no change event.
    caret_ = anchor_ = text_.size();
    updateVisuals();
}

std::string InputField::limited(const std::string& text) const {
    if (characterLimit_ <= 0 || characterCount(text) <= size_t(characterLimit_)) return text;
    return text.substr(0, byteOffsetOf(text, size_t(characterLimit_)));
}

void InputField::setText(const std::string& text) { apply(text, true); }
void InputField::setTextWithoutNotify(const std::string& text) { apply(text, false); }

void InputField::setCharacterLimit(int limit) {
    characterLimit_ = limit > 0 ? limit : 0;
    // Going through setText cuts text that is now too long and notifies about it. The caret moves
    // to the end even when the text fits.
    setText(text_);
}

void InputField::apply(const std::string& text, bool notify) {
    std::string value = limited(text);
    // Moved before the comparison, so setting an equal text still sends the caret to the end and
    // drops the selection, without notifying.
    caret_ = anchor_ = value.size();
    if (value == text_) {
        updateVisuals();
        return;
    }
    text_ = std::move(value);
    caret_ = anchor_ = text_.size();
    updateVisuals();
    if (!notify) return;
    valueChanged.raise(text_);
    runBindings(onValueChanged_, *this, "onValueChanged", OpArg(text_));
}

void InputField::replaceSelection(const std::string& with) {
    // Without a selection both ends are the caret and this is a plain insertion. In "hello" with
    // anchor 1 and caret 3, putting in "a" gives "halo" with the caret at 2.
    size_t from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    std::string next = text_.substr(0, from) + with + text_.substr(to);
    size_t caret = from + with.size();
    // Reached, for example, by Backspace at the very start: the visuals are refreshed but no
    // change is reported.
    if (next == text_) {
        caret_ = anchor_ = caret;
        updateVisuals();
        return;
    }
    text_ = std::move(next);
    caret_ = anchor_ = caret;
    updateVisuals();
    valueChanged.raise(text_);
    runBindings(onValueChanged_, *this, "onValueChanged", OpArg(text_));
}

void InputField::typeText(const std::string& typed) {
    std::string clean = cleanTyped(typed);
    if (clean.empty()) return;
    if (characterLimit_ > 0) {
        // Selected characters are about to go, so they do not use up the limit. With limit 5 and
        // two characters of "hello" selected, 3 are kept, the room is 2 and typed "abc" goes in as
        // "ab".
        size_t kept = characterCount(text_) - characterCount(text_, std::min(anchor_, caret_), std::max(anchor_, caret_));
        size_t room = kept >= size_t(characterLimit_) ? 0 : size_t(characterLimit_) - kept;
        clean = clean.substr(0, byteOffsetOf(clean, room));
        if (clean.empty()) return;
    }
    // Cleared before the text changes, or the refresh inside replaceSelection would show the
    // composition beside the text that replaces it.
    composition_.clear();
    replaceSelection(clean);
}

void InputField::setComposition(const std::string& composing) {
    composition_ = cleanTyped(composing);
    updateVisuals();
}

void InputField::editKey(EditKey key, bool extend) {
    auto moveTo = [&](size_t at) {
        caret_ = at;
        if (!extend) anchor_ = caret_;
        updateVisuals();
    };
    switch (key) {
        case EditKey::Backspace:
            // Selects the character before the caret so that deleting it and deleting a selection
            // share one path.
            if (!hasSelection()) anchor_ = previousCharacter(text_, caret_);
            replaceSelection("");
            break;
        case EditKey::Delete:
            if (!hasSelection()) anchor_ = nextCharacter(text_, caret_);
            replaceSelection("");
            break;
        case EditKey::Left:
            // Without Shift, a selection collapses to its left end.
            if (hasSelection() && !extend) moveTo(std::min(anchor_, caret_));
            else moveTo(previousCharacter(text_, caret_));
            break;
        case EditKey::Right:
            if (hasSelection() && !extend) moveTo(std::max(anchor_, caret_));
            else moveTo(nextCharacter(text_, caret_));
            break;
        case EditKey::Home: moveTo(0); break;
        case EditKey::End: moveTo(text_.size()); break;
        case EditKey::SelectAll:
            anchor_ = 0;
            caret_ = text_.size();
            updateVisuals();
            break;
    }
}

size_t InputField::caretCharacter() const { return characterCount(text_, 0, caret_); }
size_t InputField::selectionAnchorCharacter() const { return characterCount(text_, 0, anchor_); }

EditView InputField::editView() const {
    // The composition stands at the caret: what lies after the caret moves right by it.
    size_t grow = composition_.size();
    size_t from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    EditView view;
    view.compositionStart = caret_;
    view.compositionEnd = caret_ + grow;
    view.caret = view.compositionEnd;
    // With caret 3, anchor 5 and a two-byte composition, the composition covers 3 to 5 and the
    // selection 5 to 7. With anchor 1 instead, the selection stays at 1 to 3.
    view.selectionStart = from < caret_ ? from : from + grow;
    view.selectionEnd = to <= caret_ ? to : to + grow;
    return view;
}

void InputField::beginEdit() {
    // Being clicked and being selected both lead here; the guard keeps a second call from moving
    // the caret during an edit.
    if (editing_ || !isInteractable()) return;
    editing_ = true;
    caret_ = anchor_ = text_.size();
    updateVisuals();
    log::debug("interface: editing '" + gameObject().name() + "'");
}

void InputField::submit() {
    // The edit ends first, so the onEndEdit listeners have run with the final text before the
    // button acts.
    if (editing_) endEdit();
    if (submitButton_ && submitButton_->isInteractable()) submitButton_->pointerClick();
}

void InputField::endEdit() {
    // Cleared before the events, so a listener that takes the selection away does not end the edit
    // a second time through onDeselected.
    editing_ = false;
    composition_.clear();
    updateVisuals();
    endEdited.raise(text_);
    runBindings(onEndEdit_, *this, "onEndEdit", OpArg(text_));
}

void InputField::onClick() { beginEdit(); }
void InputField::onSelected() { beginEdit(); }

void InputField::onDeselected() {
    if (editing_) endEdit();
}

void InputField::updateVisuals() {
    std::string shown = text_;
    // Inserted into a copy: the composition never enters text_, so the limit and the change events
    // do not see it.
    if (!composition_.empty()) shown.insert(caret_, composition_);
    if (textComponent_) textComponent_->setText(shown);
    if (placeholder_) placeholder_->setEnabled(shown.empty());
}

}  // namespace platform::ui
