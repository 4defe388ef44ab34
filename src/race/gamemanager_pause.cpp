// The race's pause dialog, its settings (music and sound levels, graphics quality, motion
// blur) and the demo race's stops. Paused is a time scale of 0: physics, the race clock
// and every delayed call of the race stand still. The minimap is drawn apart from the HUD's
// canvas, so the pause hides and shows it with the HUD.
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "race/gamemanager.h"

namespace {
constexpr float SILENCE = -80.0f;
// A missing slider reads as 0, the same value start() takes for a level that was not saved.
float sliderValue(const platform::ui::Slider* slider) { return slider ? slider->value() : 0.0f; }
}  // namespace

void Gamemanager::OnMusicValueChanged() {
    const float value = sliderValue(_musicScrollBar);
    engine().prefs().setFloat("Music", value);
    setMixerFloat("Music", value);
}

void Gamemanager::OnSoundValueChanged() {
    const float value = sliderValue(_soundScrollBar);
    engine().prefs().setFloat("Sound", value);
    // The race sounds play only at a time scale of exactly 1, so callers set the scale first. With
    // the slider at -10 in a pause, -10 is saved and goes to "UISound", while "Sound" gets -80.
    setMixerFloat("Sound", engine().time().timeScale == 1.0 ? value : SILENCE);
    setMixerFloat("UISound", value);
}

// The clock still runs when gameOver calls this, so OnSoundValueChanged would not silence the
// race. Nothing is saved here.
void Gamemanager::OnSoundValueChangedOver() {
    setMixerFloat("Sound", SILENCE);
    setMixerFloat("UISound", sliderValue(_soundScrollBar));
}

void Gamemanager::defaultTapStartMusic() { setMixerFloat("Music", SILENCE); }

void Gamemanager::OnPause() {
    if (_gamplayCanvas) _gamplayCanvas->setEnabled(false);
    // Remembers whether the minimap was on, so that OnResume does not show one that was already
    // off, as in a pause before enableControls.
    _mapHiddenByPause = _mapCamera && _mapCamera->activeSelf();
    if (_mapHiddenByPause) _mapCamera->setActive(false);
    transitionTo(SnapShotsStates::Pause);
    engine().time().timeScale = 0;
    playClip(UIClips::GPButtonClick);
    playMusic(MusicTracks::Pause);
    showDialog(Dialogs::Pause, true);
    _paused = true;
    OnSoundValueChanged();
    AddsCall();
}

void Gamemanager::OnResume() {
    if (_gamplayCanvas) _gamplayCanvas->setEnabled(true);
    if (_mapHiddenByPause && _mapCamera) _mapCamera->setActive(true);
    _mapHiddenByPause = false;
    transitionTo(SnapShotsStates::Gameplay);
    engine().time().timeScale = 1;
    playClip(UIClips::GPButtonClick);
    playMusic(MusicTracks::Gameplay);
    showDialog(Dialogs::Pause, false);
    _paused = false;
    OnSoundValueChanged();
}

void Gamemanager::OnHighQualityToggleChanged() {
    // Acts only while the clock stands still, and only for the toggle that is on; the one going
    // off stores nothing. The preference is written before the event, so a handler that reads it
    // finds the new value.
    if (engine().time().timeScale != 0.0 || !_highQualityToggle || !_highQualityToggle->isOn()) return;
    engine().prefs().setInt("Graphics Quality", 1);
    playClip(UIClips::GPButtonClick);
    _graphicsQualityEvent.raise();
}

void Gamemanager::OnLowQualityToggleChanged() {
    if (engine().time().timeScale != 0.0 || !_lowQualityToggle || !_lowQualityToggle->isOn()) return;
    engine().prefs().setInt("Graphics Quality", 0);
    playClip(UIClips::GPButtonClick);
    _graphicsQualityEvent.raise();
}

void Gamemanager::OnBlurToggle() {
    // Unlike the quality pair, this single toggle also acts when it goes off.
    if (engine().time().timeScale != 0.0) return;
    const bool on = _blueToggle && _blueToggle->isOn();
    engine().prefs().setInt("Blur", on ? 1 : 0);
    if (_motionBlur) _motionBlur->setActive(on);
    playClip(UIClips::GPButtonClick);
}

// Stops the race without the pause dialog or the advert. The HUD is not hidden, and paused() keeps
// its answer.
void Gamemanager::OnDemoPause() {
    transitionTo(SnapShotsStates::Pause);
    engine().time().timeScale = 0;
    OnSoundValueChanged();
}

void Gamemanager::OnDemoResume() {
    platform::log::info("demo resume");
    transitionTo(SnapShotsStates::Gameplay);
    engine().time().timeScale = 1;
    OnSoundValueChanged();
}
