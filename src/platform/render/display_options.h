#pragma once
// The desktop player's display choices, kept in the preference store: full screen (F11),
// the 3D view's resolution scale and the camera's shake. Read when they are needed, written
// when they change; a stored value out of range is logged and the nearest sound one used.
#include <string>

namespace platform {

class Prefs;

struct DisplayOptions {
    static inline const std::string FULLSCREEN = "Fullscreen";                // 1 full screen, 0 a window
    static inline const std::string RESOLUTION_SCALE = "Resolution Scale";    // 0.5 to 1 of the window's pixels
    static inline const std::string CAMERA_SHAKE = "Camera Shake";            // 1 on, 0 off
    static constexpr float MIN_RESOLUTION_SCALE = 0.5f;

    static bool fullscreen(const Prefs& prefs);
    static void setFullscreen(Prefs& prefs, bool on);
    static float resolutionScale(const Prefs& prefs);
    static void setResolutionScale(Prefs& prefs, float scale);
    static bool cameraShake(const Prefs& prefs);
    static void setCameraShake(Prefs& prefs, bool on);
};

}  // namespace platform
