/*
 * Ties the type names used in scene data to the widget classes and lists which setters a binding
 * can call on each. The operations are chained onto the builder that `add` returns.
 */
#include "platform/ui/ui_types.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/key_shortcut.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"

namespace platform::ui {

namespace {
// Every selectable type can be locked and unlocked by a binding.
template <class T>
void addInteractable(TypeBuilder<T> builder) {
    // The setter belongs to the base class `Selectable`; the cast turns it into a member pointer
    // of T, the type this builder is for.
    builder.op("SetInteractable", static_cast<void (T::*)(bool)>(&Selectable::setInteractable));
}
}  // namespace

void registerUiTypes(ComponentTypes& types) {
    types.add<Canvas>("Canvas");
    types.add<Text>("Text").op("SetText", &Text::setText);
    types.add<Image>("Image").op("SetFillAmount", &Image::setFillAmount);
    types.add<RawImage>("RawImage");
    addInteractable(types.add<Button>("Button"));
    // A binding that calls `SetIsOn` goes through the notifying setter, so it obeys the toggle's
    // group and raises change events.
    addInteractable(types.add<Toggle>("Toggle").op("SetIsOn", &Toggle::setIsOn));
    types.add<ToggleGroup>("ToggleGroup");
    addInteractable(types.add<Slider>("Slider").op("SetValue", &Slider::setValue));
    types.add<KeyShortcut>("KeyShortcut");
    addInteractable(types.add<InputField>("InputField").op("SetText", &InputField::setText));
}

}  // namespace platform::ui
