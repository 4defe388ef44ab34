#pragma once
// The desktop player's display choices, kept in the preference store: full screen (F11),
// the 3D view's resolution scale, the camera's shake, the interface's text size and the
// master volume. Read when they are needed, written
// when they change; a stored value out of range is logged and the nearest sound one used.
#include <string>

namespace platform {

class Prefs;

struct DisplayOptions {
    static inline const std::string FULLSCREEN = "Fullscreen";                // 1 full screen, 0 a window
    static inline const std::string RESOLUTION_SCALE = "Resolution Scale";    // 0.5 to 1 of the window's pixels
    static inline const std::string CAMERA_SHAKE = "Camera Shake";            // 1 on, 0 off
    static inline const std::string TEXT_SIZE = "Text Size";                  // 0 normal, 1 large, 2 larger
    static inline const std::string MASTER_VOLUME = "Master Volume";          // dB, -80 (silence) to 0
    static constexpr float MIN_RESOLUTION_SCALE = 0.5f;
    static constexpr int TEXT_SIZES = 3;

    static bool fullscreen(const Prefs& prefs);
    static void setFullscreen(Prefs& prefs, bool on);
    static float resolutionScale(const Prefs& prefs);
    static void setResolutionScale(Prefs& prefs, float scale);
    static bool cameraShake(const Prefs& prefs);
    static void setCameraShake(Prefs& prefs, bool on);
    static int textSize(const Prefs& prefs);
    static void setTextSize(Prefs& prefs, int size);
    // How much larger than designed the interface's texts are drawn at a text size.
    static float textScale(int size);
    static const char* textSizeName(int size);  // "Normal", "Large", "Larger"
    static float masterVolume(const Prefs& prefs);
    static void setMasterVolume(Prefs& prefs, float db);
};

}  // namespace platform
