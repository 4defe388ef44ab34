#pragma once
// A sound clip: a small data file under assets/resources/ (by resource path, like
// "Audio\Interface\Tap") that names the sound file and its length. A missing or broken
// clip is logged once and plays as silence of length 0.
//
//   { "length": 0.42, "file": "sounds/interface/tap.wav" }
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Resources;
}

namespace platform::audio {

struct AudioClip {
    std::string path;       // the resource path it was loaded by
    double length = 0;      // seconds
    std::string soundFile;  // relative to the assets folder; empty: no sound data
    bool missing = false;   // stands in for a clip that could not be loaded
};

class AudioClips {
public:
    explicit AudioClips(Resources& resources) : resources_(resources) {}

    // Loaded once and kept; nothing for an empty path.
    const AudioClip* get(std::string_view path);

private:
    std::unique_ptr<AudioClip> load(const std::string& path);

    Resources& resources_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace platform::audio
