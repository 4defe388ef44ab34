#pragma once
// The menu's sound: interface clips played by number from every menu component, the menu
// music, and the two volume sliders whose values are stored and sent to the mixer's
// exposed parameters unchanged (the sliders' range is in decibels, -80 is silence).
#include <string>
#include <vector>

#include "menu/menu_links.h"
#include "platform/component.h"

namespace platform::ui {
class Slider;
}
namespace platform::audio {
class AudioSource;
class MixerGroup;
class MixerSnapshot;
}  // namespace platform::audio

class SoundManager : public platform::Component, public InterfaceSound {
public:
    enum class SnapShots { TapStart = 0, MainMenu = 1 };
    enum class AudioMixerGroups { Interface = 0, Music = 1 };

    static constexpr const char* UI_SOUND_PARAMETER = "UISound";
    static constexpr const char* MUSIC_PARAMETER = "Music";

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void start() override;

    void OnPlayInterfaceSound(InterfaceClips _playClip) override;
    void OnPlayBGMusic();
    void OnSoundValueChanged();
    void OnMusicValueChanged();

    // Every clip played since the scene loaded, oldest first: what tests and scripts check
    // to know which sound a button made.
    const std::vector<InterfaceClips>& playedClips() const { return _playedClips; }

private:
    void DefaultAudios();
    platform::audio::MixerGroup* group(AudioMixerGroups g) const;
    platform::audio::MixerSnapshot* snapshot(SnapShots s) const;

    std::string _mixer;
    std::vector<std::string> _mixerGroupNames;
    std::vector<std::string> _snapShotNames;
    platform::audio::AudioSource* _mainMusicSource = nullptr;
    platform::audio::AudioSource* _interfaceAudioSource = nullptr;
    std::vector<std::string> _interfaceClips;
    platform::ui::Slider* _soundSlider = nullptr;
    platform::ui::Slider* _musicSlider = nullptr;

    std::vector<platform::audio::MixerGroup*> _mixerGroup;
    std::vector<platform::audio::MixerSnapshot*> _snapShots;
    std::vector<InterfaceClips> _playedClips;
};
