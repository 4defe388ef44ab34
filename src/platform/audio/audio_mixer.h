#pragma once
// An audio mixer: a tree of groups, each with a volume in decibels; snapshots, which are
// whole sets of group volumes the mixer moves to over a time; and exposed parameters,
// names under which game code sets a group's volume directly.
//
// A group's volume is the snapshot's (interpolated while a transition runs) until an
// exposed parameter sets it; from then on the parameter holds it, whatever the
// snapshots do, until it is cleared. Transitions run in real time: they go on while
// the game is paused. The data format is in docs/audio.md.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform::audio {

class AudioMixer;

class MixerGroup {
public:
    const std::string& name() const { return name_; }
    MixerGroup* parent() const { return parent_; }
    AudioMixer& mixer() const { return *mixer_; }
    // The group's own volume now, in decibels.
    float volumeDb() const { return override_ ? *override_ : current_; }
    // Linear gain of the group and every group above it (0 when any is at -80 dB).
    float chainGain() const;
    // Its volume when no snapshot or parameter says otherwise.
    float defaultVolumeDb() const { return defaultDb_; }
    // Its place in the mixer's groups, the master first.
    size_t index() const { return index_; }

private:
    friend class AudioMixer;
    std::string name_;
    size_t index_ = 0;
    MixerGroup* parent_ = nullptr;
    AudioMixer* mixer_ = nullptr;
    float defaultDb_ = 0;
    float current_ = 0;          // as the snapshots have it
    std::optional<float> override_;  // set through an exposed parameter
    float transitionFrom_ = 0;
};

class MixerSnapshot {
public:
    const std::string& name() const { return name_; }
    // Moves the mixer to this snapshot over `seconds` of real time (0: at once).
    void transitionTo(double seconds);
    // The volume this snapshot gives a group, in decibels.
    float volumeOf(const MixerGroup& group) const;

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixer* mixer_ = nullptr;
    std::vector<float> volumes_;  // by group index
};

class AudioMixer {
public:
    // Builds a mixer from its data; errors are logged with `where` and the broken parts left out.
    static std::unique_ptr<AudioMixer> fromJson(const nlohmann::json& data, const std::string& where);
    // A mixer without groups, for a resource that could not be loaded.
    static std::unique_ptr<AudioMixer> empty(const std::string& where);

    const std::string& where() const { return where_; }
    // The top group; nothing for an empty mixer.
    MixerGroup* master() const { return groups_.empty() ? nullptr : groups_.front().get(); }
    MixerGroup* findGroup(std::string_view name) const;
    MixerSnapshot* findSnapshot(std::string_view name) const;
    MixerSnapshot* currentSnapshot() const { return target_; }

    // Exposed parameters, by name; an unknown name is logged and changes nothing.
    bool setFloat(std::string_view parameter, float valueDb);
    std::optional<float> getFloat(std::string_view parameter) const;
    // Hands the group back to the snapshots.
    bool clearFloat(std::string_view parameter);

    void transitionTo(MixerSnapshot& snapshot, double seconds);
    // Real time passes for the running transition.
    void advance(double realSeconds);

private:
    AudioMixer() = default;
    struct Exposed {
        std::string name;
        MixerGroup* group;
    };
    const Exposed* exposed(std::string_view parameter) const;
    void readGroup(const nlohmann::json& node, MixerGroup* parent);
    void readExposed(const nlohmann::json& node);
    void readSnapshots(const nlohmann::json& node);
    void applyTransition();

    std::string where_;
    std::vector<std::unique_ptr<MixerGroup>> groups_;  // the master first, parents before children
    std::vector<std::unique_ptr<MixerSnapshot>> snapshots_;
    std::vector<Exposed> exposed_;
    MixerSnapshot* target_ = nullptr;
    double transitionLength_ = 0;
    double transitionElapsed_ = 0;
};

}  // namespace platform::audio
