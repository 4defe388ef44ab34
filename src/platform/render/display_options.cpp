/*
 * Reads and writes the player's display choices, bringing numbers into range in both directions.
 * Nothing is cached: each getter asks the preference store again. Correcting a value on reading
 * leaves the stored one as it was, so the warning returns with each read until a setter replaces
 * it.
 */
#include "platform/render/display_options.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/prefs/prefs.h"

namespace platform {
namespace {

float soundScale(float scale) {
    // Tested first because std::clamp passes NaN through. NaN and infinity become 1, while 0.3
    // becomes 0.5 and 1.7 becomes 1.
    if (!std::isfinite(scale)) return 1.0f;
    return std::clamp(scale, DisplayOptions::MIN_RESOLUTION_SCALE, 1.0f);
}

}  // namespace

// Only exactly 1 means full screen, whereas for the camera's shake any value but 0 means on.
bool DisplayOptions::fullscreen(const Prefs& prefs) { return prefs.getInt(FULLSCREEN, 0) == 1; }
void DisplayOptions::setFullscreen(Prefs& prefs, bool on) { prefs.setInt(FULLSCREEN, on ? 1 : 0); }

float DisplayOptions::resolutionScale(const Prefs& prefs) {
    const float stored = prefs.getFloat(RESOLUTION_SCALE, 1.0f);
    const float scale = soundScale(stored);
    // NaN is unequal to everything, so a stored NaN is reported here too.
    if (scale != stored)
        log::warning("display: stored \"" + RESOLUTION_SCALE + "\" " + std::to_string(stored) + " is out of range; " +
                     std::to_string(scale) + " is used");
    return scale;
}

void DisplayOptions::setResolutionScale(Prefs& prefs, float scale) { prefs.setFloat(RESOLUTION_SCALE, soundScale(scale)); }

bool DisplayOptions::cameraShake(const Prefs& prefs) { return prefs.getInt(CAMERA_SHAKE, 1) != 0; }
void DisplayOptions::setCameraShake(Prefs& prefs, bool on) { prefs.setInt(CAMERA_SHAKE, on ? 1 : 0); }

int DisplayOptions::textSize(const Prefs& prefs) {
    const int stored = prefs.getInt(TEXT_SIZE, 0);
    const int size = std::clamp(stored, 0, TEXT_SIZES - 1);
    if (size != stored)
        log::warning("display: stored \"" + TEXT_SIZE + "\" " + std::to_string(stored) + " is out of range; " +
                     std::to_string(size) + " is used");
    return size;
}

void DisplayOptions::setTextSize(Prefs& prefs, int size) { prefs.setInt(TEXT_SIZE, std::clamp(size, 0, TEXT_SIZES - 1)); }

float DisplayOptions::textScale(int size) {
    constexpr float scales[TEXT_SIZES] = {1.0f, 1.2f, 1.4f};
    // The clamp keeps the index inside the table: size 5 reads entry 2 and gives 1.4.
    return scales[std::clamp(size, 0, TEXT_SIZES - 1)];
}

const char* DisplayOptions::textSizeName(int size) {
    constexpr const char* names[TEXT_SIZES] = {"Normal", "Large", "Larger"};
    return names[std::clamp(size, 0, TEXT_SIZES - 1)];
}

float DisplayOptions::masterVolume(const Prefs& prefs) {
    const float stored = prefs.getFloat(MASTER_VOLUME, 0.0f);
    // A value that is not finite becomes 0 dB, full volume, not silence; -100 becomes -80.
    const float db = std::isfinite(stored) ? std::clamp(stored, -80.0f, 0.0f) : 0.0f;
    if (db != stored)
        log::warning("display: stored \"" + MASTER_VOLUME + "\" " + std::to_string(stored) + " is out of range; " +
                     std::to_string(db) + " is used");
    return db;
}

void DisplayOptions::setMasterVolume(Prefs& prefs, float db) {
    prefs.setFloat(MASTER_VOLUME, std::isfinite(db) ? std::clamp(db, -80.0f, 0.0f) : 0.0f);
}

}  // namespace platform
