/*
 * Builds a mixer from JSON and settles each group's volume from three layers: its default, the
 * value the snapshots give it, and an override set through an exposed parameter. Groups lie in one
 * flat vector, and a group's index there is also its place in each snapshot's volume list, so the
 * groups must be complete before snapshots are read. transitionTo notes where every group starts,
 * advance adds elapsed time, and applyTransition blends towards the target. An override hides the
 * blended value without stopping it.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/audio/decibels.h"
#include "platform/log.h"

namespace platform::audio {

// Multiplying linear gains is the same as adding decibels: a group at -6 dB under a master at -6
// dB gives about 0.5 * 0.5 = 0.25, or -12 dB. volumeDb() is used at each level, so overrides
// higher up count too.
float MixerGroup::chainGain() const {
    float gain = 1;
    for (const MixerGroup* g = this; g; g = g->parent_) gain *= decibelsToGain(g->volumeDb());
    return gain;
}

void MixerSnapshot::transitionTo(double seconds) { mixer_->transitionTo(*this, seconds); }

float MixerSnapshot::volumeOf(const MixerGroup& group) const {
    // An index means something only within its own mixer; a group of another mixer gets its own
    // default instead of an unrelated entry.
    if (&group.mixer() == mixer_ && group.index() < volumes_.size()) return volumes_[group.index()];
    return group.defaultVolumeDb();
}

std::unique_ptr<AudioMixer> AudioMixer::empty(const std::string& where) {
    auto mixer = std::unique_ptr<AudioMixer>(new AudioMixer());
    mixer->where_ = where;
    return mixer;
}

std::unique_ptr<AudioMixer> AudioMixer::fromJson(const nlohmann::json& data, const std::string& where) {
    auto mixer = empty(where);
    if (!data.is_object()) {
        log::error(where + ": a mixer should be a record with \"groups\", \"exposed\" and \"snapshots\"");
        return mixer;
    }
    // Groups come first because the other two sections look groups up by name, and each snapshot
    // sizes its volume list from the groups present at that moment.
    if (auto it = data.find("groups"); it != data.end()) mixer->readGroup(*it, nullptr);
    else log::error(where + ": a mixer needs \"groups\" (its master group)");
    if (auto it = data.find("exposed"); it != data.end()) mixer->readExposed(*it);
    if (auto it = data.find("snapshots"); it != data.end()) mixer->readSnapshots(*it);
    for (auto it = data.begin(); it != data.end(); ++it) {
        const auto& key = it.key();
        if (key != "groups" && key != "exposed" && key != "snapshots" && key != "startSnapshot" && key[0] != '#')
            log::warning(where + ": unknown mixer field '" + key + "'");
    }

    // The first snapshot in the list is the start unless startSnapshot names another; a bad name
    // is logged and the first one stays. Without snapshots there is no target, and the groups keep
    // their default volumes.
    MixerSnapshot* start = mixer->snapshots_.empty() ? nullptr : mixer->snapshots_.front().get();
    if (auto it = data.find("startSnapshot"); it != data.end()) {
        auto* named = it->is_string() ? mixer->findSnapshot(it->get<std::string>()) : nullptr;
        if (named) start = named;
        else log::error(where + ": startSnapshot " + it->dump() + " is not one of the snapshots");
    }
    if (start) mixer->transitionTo(*start, 0);
    return mixer;
}

namespace {
std::optional<float> readDb(const nlohmann::json& value) {
    // Only finite numbers pass, and they are then clamped: -120 becomes -80 and 35 becomes 20. An
    // empty result lets the caller log the error with its own context.
    if (!value.is_number() || !std::isfinite(value.get<double>())) return std::nullopt;
    return std::clamp(value.get<float>(), kSilenceDb, kLoudestDb);
}
}  // namespace

void AudioMixer::readGroup(const nlohmann::json& node, MixerGroup* parent) {
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
        log::error(where_ + ": a mixer group should be a record with a \"name\"; left out with its children");
        return;
    }
    std::string name = node["name"].get<std::string>();
    // Names must be unique in the whole tree, not just among siblings, since lookups go by bare
    // name. The first group read keeps the name.
    if (findGroup(name)) {
        log::error(where_ + ": a second mixer group named '" + name + "'; left out with its children");
        return;
    }
    auto group = std::make_unique<MixerGroup>();
    group->name_ = name;
    // The size before the push is the slot this group is about to take, which keeps index_ equal
    // to its position in groups_.
    group->index_ = groups_.size();
    group->parent_ = parent;
    group->mixer_ = this;
    if (auto it = node.find("volume"); it != node.end()) {
        if (auto db = readDb(*it)) group->defaultDb_ = *db;
        else log::error(where_ + ": group '" + name + "': volume should be a number of decibels; 0 used");
    }
    group->current_ = group->defaultDb_;
    // Reading children can make groups_ reallocate, which moves the unique_ptrs but not the groups
    // they own, so this plain pointer stays good as the parent link.
    MixerGroup* added = group.get();
    // Adding the group before its children puts the master at the front and lets the duplicate
    // check see this name while the children are read.
    groups_.push_back(std::move(group));
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) log::error(where_ + ": group '" + name + "': children should be a list");
        else for (auto& child : *it) readGroup(child, added);
    }
}

void AudioMixer::readExposed(const nlohmann::json& node) {
    if (!node.is_object()) {
        log::error(where_ + ": \"exposed\" should map parameter names to group names");
        return;
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        MixerGroup* group = it->is_string() ? findGroup(it->get<std::string>()) : nullptr;
        if (!group) {
            log::error(where_ + ": exposed parameter '" + it.key() + "' names no group of this mixer (" + it->dump() + ")");
            continue;
        }
        // Several parameters may name the same group. They then share its single override, so the
        // last one set wins and clearing either clears both.
        exposed_.push_back({it.key(), group});
    }
}

void AudioMixer::readSnapshots(const nlohmann::json& node) {
    if (!node.is_array()) {
        log::error(where_ + ": \"snapshots\" should be a list");
        return;
    }
    for (auto& entry : node) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            log::error(where_ + ": a snapshot should be a record with a \"name\"; left out");
            continue;
        }
        auto snapshot = std::make_unique<MixerSnapshot>();
        snapshot->name_ = entry["name"].get<std::string>();
        snapshot->mixer_ = this;
        // Every snapshot starts as a full set of defaults, so a group it does not mention moves to
        // its default volume and does not stay where the previous snapshot left it.
        for (auto& g : groups_) snapshot->volumes_.push_back(g->defaultDb_);
        if (auto volumes = entry.find("volumes"); volumes != entry.end()) {
            if (!volumes->is_object()) log::error(where_ + ": snapshot '" + snapshot->name_ + "': volumes should map group names to decibels");
            else
                for (auto it = volumes->begin(); it != volumes->end(); ++it) {
                    size_t index = 0;
                    while (index < groups_.size() && groups_[index]->name_ != it.key()) ++index;
                    auto db = readDb(*it);
                    if (index == groups_.size() || !db) {
                        log::error(where_ + ": snapshot '" + snapshot->name_ + "': volume of '" + it.key() +
                                   "' left out (no such group, or not a number)");
                        continue;
                    }
                    // A group missing from the entry, or one with a bad value, keeps the default
                    // filled in above.
                    snapshot->volumes_[index] = *db;
                }
        }
        snapshots_.push_back(std::move(snapshot));
    }
}

MixerGroup* AudioMixer::findGroup(std::string_view name) const {
    for (auto& g : groups_)
        if (g->name_ == name) return g.get();
    return nullptr;
}

MixerSnapshot* AudioMixer::findSnapshot(std::string_view name) const {
    for (auto& s : snapshots_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

const AudioMixer::Exposed* AudioMixer::exposed(std::string_view parameter) const {
    for (auto& e : exposed_)
        if (e.name == parameter) return &e;
    return nullptr;
}

bool AudioMixer::setFloat(std::string_view parameter, float valueDb) {
    auto* e = exposed(parameter);
    if (!e) {
        log::error(where_ + ": no exposed parameter '" + std::string(parameter) + "'; nothing set");
        return false;
    }
    // Anything not finite counts as silence, which covers the minus infinity that 20 * log10(0)
    // gives. The snapshot value in current_ is left alone and keeps moving underneath.
    e->group->override_ = std::isfinite(valueDb) ? std::clamp(valueDb, kSilenceDb, kLoudestDb) : kSilenceDb;
    return true;
}

std::optional<float> AudioMixer::getFloat(std::string_view parameter) const {
    auto* e = exposed(parameter);
    if (!e) return std::nullopt;
    // Gives the group's volume now, so a parameter that was never set reports the snapshot value.
    return e->group->volumeDb();
}

bool AudioMixer::clearFloat(std::string_view parameter) {
    auto* e = exposed(parameter);
    if (!e) return false;
    // The volume jumps at once to wherever the snapshots have brought current_ by now; there is no
    // fade from the override.
    e->group->override_.reset();
    return true;
}

// The snapshot has to belong to this mixer, because its volumes are read by this mixer's group
// indices without a check.
void AudioMixer::transitionTo(MixerSnapshot& snapshot, double seconds) {
    target_ = &snapshot;
    // Starting from current_ lets a new transition take over a running one without a jump: halfway
    // from 0 to -20 dB, the next one begins at -10. Overrides are not part of the start value.
    for (auto& g : groups_) g->transitionFrom_ = g->current_;
    transitionLength_ = seconds > 0 ? seconds : 0;
    transitionElapsed_ = 0;
    applyTransition();
}

void AudioMixer::advance(double realSeconds) {
    // Once the elapsed time reaches the length, the target volumes are already in place and
    // nothing needs redoing.
    if (!target_ || transitionElapsed_ >= transitionLength_) return;
    transitionElapsed_ += realSeconds;
    applyTransition();
}

void AudioMixer::applyTransition() {
    if (!target_) return;
    // The cap at 1 stops a long frame from overshooting, and a zero length skips the division and
    // lands on the target. Half a second into a 2 second move gives t = 0.25, so a group going
    // from 0 to -20 dB is at -5; the blend is linear in decibels, not in gain.
    float t = transitionLength_ > 0 ? float(std::min(1.0, transitionElapsed_ / transitionLength_)) : 1.0f;
    for (size_t i = 0; i < groups_.size(); ++i) {
        auto& g = *groups_[i];
        g.current_ = g.transitionFrom_ + (target_->volumes_[i] - g.transitionFrom_) * t;
    }
}

}  // namespace platform::audio
