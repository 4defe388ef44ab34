#include "app/display_settings.h"

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/audio/decibels.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/render/display_options.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace app {

using platform::DisplayOptions;

void DisplaySettings::fields(platform::FieldVisitor& v) {
    v.ref("_cameraShakeToggle", _cameraShakeToggle);
    v.ref("_fullscreenToggle", _fullscreenToggle);
    v.ref("_resolutionScaleSlider", _resolutionScaleSlider);
    v.ref("_resolutionScaleText", _resolutionScaleText);
    v.ref("_masterVolumeSlider", _masterVolumeSlider);
    v.ref("_textSizeText", _textSizeText);
}

void DisplaySettings::start() {
    auto& prefs = engine().prefs();
    if (_cameraShakeToggle) _cameraShakeToggle->setIsOnWithoutNotify(DisplayOptions::cameraShake(prefs));
    if (_fullscreenToggle) _fullscreenToggle->setIsOnWithoutNotify(DisplayOptions::fullscreen(prefs));
    const float scale = DisplayOptions::resolutionScale(prefs);
    if (_resolutionScaleSlider) _resolutionScaleSlider->setValueWithoutNotify(scale);
    showResolutionScale(scale);
    const float master = DisplayOptions::masterVolume(prefs);
    if (_masterVolumeSlider) _masterVolumeSlider->setValueWithoutNotify(master);
    applyMasterVolume(master);
    showTextSize(DisplayOptions::textSize(prefs));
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
    showResolutionScale(DisplayOptions::resolutionScale(engine().prefs()));
}

void DisplaySettings::OnMasterVolumeChanged() {
    if (!_masterVolumeSlider) return;
    DisplayOptions::setMasterVolume(engine().prefs(), _masterVolumeSlider->value());
    applyMasterVolume(DisplayOptions::masterVolume(engine().prefs()));
}

void DisplaySettings::OnTextSizeNext() {
    auto& prefs = engine().prefs();
    const int next = (DisplayOptions::textSize(prefs) + 1) % DisplayOptions::TEXT_SIZES;
    DisplayOptions::setTextSize(prefs, next);
    showTextSize(next);
}

void DisplaySettings::showResolutionScale(float scale) {
    if (_resolutionScaleText) _resolutionScaleText->setText(std::to_string(int(std::lround(scale * 100))) + " %");
}

void DisplaySettings::showTextSize(int size) {
    if (_textSizeText) _textSizeText->setText(std::string("Text size: ") + DisplayOptions::textSizeName(size));
}

void DisplaySettings::applyMasterVolume(float db) {
    engine().service<platform::audio::AudioSystem>().setListenerVolume(platform::audio::decibelsToGain(db));
}

}  // namespace app
