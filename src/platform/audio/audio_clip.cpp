/*
 * Loads clip descriptions on first request and caches them by path. A failed load becomes a silent
 * clip and is cached like the others, so get returns null only for an empty path. The cache owns
 * the clips, and their pointers stay valid while it lives.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>

#include "platform/log.h"
#include "platform/resources.h"

namespace platform::audio {

const AudioClip* AudioClips::get(std::string_view path) {
    if (path.empty()) return nullptr;
    auto it = clips_.find(path);
    if (it == clips_.end()) it = clips_.emplace(std::string(path), load(std::string(path))).first;
    return it->second.get();
}

std::unique_ptr<AudioClip> AudioClips::load(const std::string& path) {
    auto clip = std::make_unique<AudioClip>();
    clip->path = path;
    // Moves the clip out, so its result has to be returned at once.
    auto silent = [&](const std::string& why) {
        log::error("sound clip '" + path + "' " + why + "; it plays as silence");
        clip->missing = true;
        clip->length = 0;
        return std::move(clip);
    };
    const auto* data = resources_.load(path);
    if (!data) return silent("cannot be loaded");
    if (!data->is_object()) return silent("should be a record { \"length\": seconds, \"file\": ... }");
    auto length = data->find("length");
    // The type is tested before the value is read, because get<double> fails on a non-number.
    if (length == data->end() || !length->is_number() || !std::isfinite(length->get<double>()) || length->get<double>() < 0)
        return silent("needs a \"length\" in seconds, zero or more");
    clip->length = length->get<double>();
    if (auto file = data->find("file"); file != data->end()) {
        // A wrong "file" is not fatal: the clip keeps its length and is not marked missing.
        if (file->is_string()) clip->soundFile = file->get<std::string>();
        else log::error("sound clip '" + path + "': \"file\" should be a text; the clip has no sound data");
    }
    for (auto it = data->begin(); it != data->end(); ++it)
        if (it.key() != "length" && it.key() != "file" && it.key()[0] != '#')
            log::warning("sound clip '" + path + "': unknown field '" + it.key() + "'");
    return clip;
}

}  // namespace platform::audio
