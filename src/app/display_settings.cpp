/*
 * Keeps the settings widgets and the stored preferences in step. start fills the widgets from the
 * store, the handlers write a changed choice back and refresh what depends on it, and update
 * rereads the two modes while one of their labels is on screen. The store is the shared state:
 * labels are built from it, not from copies held here. Widgets are tested for null before use, so
 * a panel may carry only some of them.
 */
#include "app/display_settings.h"

#include <cmath>

#include "car/car_dash_board.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/decibels.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/scene.h"
#include "platform/render/display_options.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace app {

using platform::DisplayOptions;

// Pairs the members with their names for the visitor, widgets as references and the name lists as
// values. A new member has to be added here for the visitor to see it.
void DisplaySettings::fields(platform::FieldVisitor& v) {
    v.ref("_cameraShakeToggle", _cameraShakeToggle);
    v.ref("_fullscreenToggle", _fullscreenToggle);
    v.ref("_resolutionScaleSlider", _resolutionScaleSlider);
    v.ref("_resolutionScaleText", _resolutionScaleText);
    v.ref("_masterVolumeSlider", _masterVolumeSlider);
    v.ref("_textSizeText", _textSizeText);
    v.ref("_cameraModeText", _cameraModeText);
    v.field("_cameraModeNames", _cameraModeNames);
    v.ref("_controlModeText", _controlModeText);
    v.field("_controlModeNames", _controlModeNames);
}

namespace {
// One key has a space and the other has none; they must stay exactly so, or choices already stored
// would no longer be found.
const char* const CAMERA_MODE = "Camera Mode";
const char* const CONTROL_MODE = "ControlMode";

// A stored mode outside the known ones counts as the first (camera) or as tilt (steering,
// as the race reads it).
int cameraMode(const platform::Prefs& prefs) {
    // A stored 7 gives 0, so callers can count on a value from 0 to CAMERA_MODES - 1.
    const int mode = prefs.getInt(CAMERA_MODE, 0);
    return mode >= 0 && mode < DisplaySettings::CAMERA_MODES ? mode : 0;
}
// Only 0 means buttons; a stored 5 or -1 gives 1.
int controlMode(const platform::Prefs& prefs) { return prefs.getInt(CONTROL_MODE, 0) == 0 ? 0 : 1; }

// An index without a name is shown as its number, so with an empty list mode 2 reads "2". A
// negative one becomes a huge size_t and takes the same way out.
std::string nameOf(const std::vector<std::string>& names, int i) {
    return size_t(i) < names.size() ? names[size_t(i)] : std::to_string(i);
}
}  // namespace

// The widgets are set without notifying, since a handler run from here would write the value just
// read straight back to the store.
void DisplaySettings::start() {
    auto& prefs = engine().prefs();
    if (_cameraShakeToggle) _cameraShakeToggle->setIsOnWithoutNotify(DisplayOptions::cameraShake(prefs));
    if (_fullscreenToggle) _fullscreenToggle->setIsOnWithoutNotify(DisplayOptions::fullscreen(prefs));
    const float scale = DisplayOptions::resolutionScale(prefs);
    if (_resolutionScaleSlider) _resolutionScaleSlider->setValueWithoutNotify(scale);
    showResolutionScale(scale);
    const float master = DisplayOptions::masterVolume(prefs);
    if (_masterVolumeSlider) _masterVolumeSlider->setValueWithoutNotify(master);
    // Stands outside the slider's test, so the volume is applied even where the panel has no
    // slider.
    applyMasterVolume(master);
    showTextSize(DisplayOptions::textSize(prefs));
    showModes();
}

// The race's camera key changes the view while the pause dialog is away: its label reads
// the store again whenever it is on screen.
void DisplaySettings::update() {
    // One visible label is enough to refresh both; while both are hidden the store is not read.
    if ((_cameraModeText && _cameraModeText->gameObject().activeInHierarchy()) ||
        (_controlModeText && _controlModeText->gameObject().activeInHierarchy()))
        showModes();
}

// Goes 0, 1, 2 and back to 0. An unknown stored mode counts as 0, so the next one is 1.
void DisplaySettings::OnCameraModeNext() {
    auto& prefs = engine().prefs();
    const int next = (cameraMode(prefs) + 1) % CAMERA_MODES;
    prefs.setInt(CAMERA_MODE, next);
    // Looked up at each press; in a scene without this HUD the choice is only stored.
    if (auto* hud = scene().findComponent<car::CarDashBoard>()) hud->showCameraMode(next);
    showModes();
}

void DisplaySettings::OnControlModeNext() {
    auto& prefs = engine().prefs();
    // Stored before the HUD is called, because processControls is not handed the new mode.
    prefs.setInt(CONTROL_MODE, controlMode(prefs) == 0 ? 1 : 0);
    if (auto* hud = scene().findComponent<car::CarDashBoard>()) hud->processControls();
    showModes();
}

void DisplaySettings::showModes() {
    const auto& prefs = engine().prefs();
    auto show = [](platform::ui::Text* text, const std::string& value) {
        // update comes here again and again, so a text that is already right is not set anew.
        if (text && text->text() != value) text->setText(value);
    };
    show(_cameraModeText, "Camera: " + nameOf(_cameraModeNames, cameraMode(prefs)));
    show(_controlModeText, "Steering: " + nameOf(_controlModeNames, controlMode(prefs)));
}

void DisplaySettings::OnCameraShakeToggleChanged() {
    if (_cameraShakeToggle) DisplayOptions::setCameraShake(engine().prefs(), _cameraShakeToggle->isOn());
}

// The window follows the stored choices within half a second.
void DisplaySettings::OnFullscreenToggleChanged() {
    if (_fullscreenToggle) DisplayOptions::setFullscreen(engine().prefs(), _fullscreenToggle->isOn());
}

void DisplaySettings::OnResolutionScaleChanged() {
    if (!_resolutionScaleSlider) return;
    DisplayOptions::setResolutionScale(engine().prefs(), _resolutionScaleSlider->value());
    // Reads the value back, so the label shows what the store now holds and not the slider's raw
    // position; the volume below is handled the same way.
    showResolutionScale(DisplayOptions::resolutionScale(engine().prefs()));
}

void DisplaySettings::OnMasterVolumeChanged() {
    if (!_masterVolumeSlider) return;
    DisplayOptions::setMasterVolume(engine().prefs(), _masterVolumeSlider->value());
    applyMasterVolume(DisplayOptions::masterVolume(engine().prefs()));
}

void DisplaySettings::OnTextSizeNext() {
    auto& prefs = engine().prefs();
    // The remainder leads from the last size back to 0.
    const int next = (DisplayOptions::textSize(prefs) + 1) % DisplayOptions::TEXT_SIZES;
    DisplayOptions::setTextSize(prefs, next);
    showTextSize(next);
}

void DisplaySettings::showResolutionScale(float scale) {
    // Rounds instead of cutting off: 0.756 is shown as "76 %".
    if (_resolutionScaleText) _resolutionScaleText->setText(std::to_string(int(std::lround(scale * 100))) + " %");
}

void DisplaySettings::showTextSize(int size) {
    if (_textSizeText) _textSizeText->setText(std::string("Text size: ") + DisplayOptions::textSizeName(size));
}

// The setting is in decibels while the listener takes a gain, so 0 dB has to arrive as 1.
void DisplaySettings::applyMasterVolume(float db) {
    engine().service<platform::audio::AudioSystem>().setListenerVolume(platform::audio::decibelsToGain(db));
}

}  // namespace app
