#include "platform/render/display_options.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/prefs/prefs.h"

namespace platform {
namespace {

float soundScale(float scale) {
    if (!std::isfinite(scale)) return 1.0f;
    return std::clamp(scale, DisplayOptions::MIN_RESOLUTION_SCALE, 1.0f);
}

}  // namespace

bool DisplayOptions::fullscreen(const Prefs& prefs) { return prefs.getInt(FULLSCREEN, 0) == 1; }
void DisplayOptions::setFullscreen(Prefs& prefs, bool on) { prefs.setInt(FULLSCREEN, on ? 1 : 0); }

float DisplayOptions::resolutionScale(const Prefs& prefs) {
    const float stored = prefs.getFloat(RESOLUTION_SCALE, 1.0f);
    const float scale = soundScale(stored);
    if (scale != stored)
        log::warning("display: stored \"" + RESOLUTION_SCALE + "\" " + std::to_string(stored) + " is out of range; " +
                     std::to_string(scale) + " is used");
    return scale;
}

void DisplayOptions::setResolutionScale(Prefs& prefs, float scale) { prefs.setFloat(RESOLUTION_SCALE, soundScale(scale)); }

bool DisplayOptions::cameraShake(const Prefs& prefs) { return prefs.getInt(CAMERA_SHAKE, 1) != 0; }
void DisplayOptions::setCameraShake(Prefs& prefs, bool on) { prefs.setInt(CAMERA_SHAKE, on ? 1 : 0); }

}  // namespace platform
