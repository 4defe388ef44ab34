/*
 * Plays interface clips by number and carries the two volume sliders to the mixer and the
 * preferences. `load` resolves the mixer's groups and snapshots into lists indexed by the enums,
 * so the order of names in the scene must follow the enum values. `start` then restores the stored
 * volumes through the same handlers that a slider change uses.
 */
#include "menu/sound_manager.h"

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/slider.h"

void SoundManager::fields(platform::FieldVisitor& v) {
    v.field("_mixer", _mixer);
    v.field("_mixerGroup", _mixerGroupNames);
    v.field("_snapShots", _snapShotNames);
    v.ref("_mainMusicSource", _mainMusicSource);
    v.ref("_interfaceAudioSource", _interfaceAudioSource);
    v.field("_interfaceClips", _interfaceClips);
    v.ref("_soundSlider", _soundSlider);
    v.ref("_musicSlider", _musicSlider);
}

void SoundManager::load() {
    // Groups, snapshots and clips are looked up once, here, not at every click.
    auto& audio = engine().service<platform::audio::AudioSystem>();
    auto& mixer = audio.mixer(_mixer);
    for (auto& name : _mixerGroupNames) {
        auto* g = mixer.findGroup(name);
        if (!g) platform::log::error("SoundManager: mixer '" + _mixer + "' has no group '" + name + "'");
        // A missing group is stored as null rather than left out, so that later entries keep their
        // index; `group` then returns null and callers skip it. Snapshots work the same way.
        _mixerGroup.push_back(g);
    }
    for (auto& name : _snapShotNames) {
        auto* s = mixer.findSnapshot(name);
        if (!s) platform::log::error("SoundManager: mixer '" + _mixer + "' has no snapshot '" + name + "'");
        _snapShots.push_back(s);
    }
    // The result is dropped on purpose: the call is there for the lookup, and playing goes by the
    // clip's name.
    for (auto& clip : _interfaceClips) audio.clip(clip);
    _playedClips.reserve(64);
}

void SoundManager::start() { DefaultAudios(); }

// An index past the configured list gives null too, so callers have a single case to check.
platform::audio::MixerGroup* SoundManager::group(AudioMixerGroups g) const {
    size_t i = size_t(g);
    return i < _mixerGroup.size() ? _mixerGroup[i] : nullptr;
}

platform::audio::MixerSnapshot* SoundManager::snapshot(SnapShots s) const {
    size_t i = size_t(s);
    return i < _snapShots.size() ? _snapShots[i] : nullptr;
}

void SoundManager::DefaultAudios() {
    if (auto* tapStart = snapshot(SnapShots::TapStart)) tapStart->transitionTo(0);
    auto& prefs = engine().prefs();
    // Set without notification, since both handlers are called below once the sliders hold their
    // stored values. The handlers read the sliders, so running them first would overwrite the
    // stored volumes.
    if (_soundSlider) _soundSlider->setValueWithoutNotify(prefs.getFloat("Sound", 0));
    if (_musicSlider) _musicSlider->setValueWithoutNotify(prefs.getFloat("Music", 0));
    OnSoundValueChanged();
    OnMusicValueChanged();
}

void SoundManager::OnPlayInterfaceSound(InterfaceClips _playClip) {
    // Recorded before the checks, so `playedClips` also lists a request that had no audio source
    // or no clip.
    _playedClips.push_back(_playClip);
    size_t i = size_t(_playClip);
    if (!_interfaceAudioSource || i >= _interfaceClips.size()) return;
    _interfaceAudioSource->playOneShot(_interfaceClips[i]);
}

void SoundManager::OnPlayBGMusic() {
    if (_mainMusicSource) _mainMusicSource->play();
}

// Without a slider nothing is stored or sent, and the mixer keeps the level it has.
void SoundManager::OnSoundValueChanged() {
    if (!_soundSlider) return;
    float value = _soundSlider->value();
    engine().prefs().setFloat("Sound", value);
    if (auto* g = group(AudioMixerGroups::Interface)) g->mixer().setFloat(UI_SOUND_PARAMETER, value);
}

void SoundManager::OnMusicValueChanged() {
    if (!_musicSlider) return;
    float value = _musicSlider->value();
    engine().prefs().setFloat("Music", value);
    if (auto* g = group(AudioMixerGroups::Music)) g->mixer().setFloat(MUSIC_PARAMETER, value);
}
