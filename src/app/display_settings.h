#pragma once
// The settings panels' desktop choices beside the game's own: the camera's shake, full
// screen, the 3D view's resolution scale, the interface's text size, the master volume, the
// race camera's view ("Camera Mode") and the steering mode ("ControlMode"), shown as stored
// when the panel's scene starts and stored as the player changes them. The menu's settings
// dialog and the race's pause dialog both carry them. The master volume is applied at the
// start too, so every scene plays at the player's level; in a race the camera view and the
// steering mode take effect at once (the race HUD applies them).
#include <string>
#include <vector>

#include "platform/component.h"

namespace platform::ui {
class Slider;
class Text;
class Toggle;
}  // namespace platform::ui

namespace app {

class DisplaySettings : public platform::Component {
public:
    platform::ui::Toggle* _cameraShakeToggle = nullptr;
    platform::ui::Toggle* _fullscreenToggle = nullptr;
    platform::ui::Slider* _resolutionScaleSlider = nullptr;  // 0.5 .. 1
    platform::ui::Text* _resolutionScaleText = nullptr;      // "75 %"
    platform::ui::Slider* _masterVolumeSlider = nullptr;     // dB, -80 .. 0
    platform::ui::Text* _textSizeText = nullptr;             // the text size button's label
    platform::ui::Text* _cameraModeText = nullptr;           // the camera button's label
    std::vector<std::string> _cameraModeNames;               // by "Camera Mode", 0 .. 2
    platform::ui::Text* _controlModeText = nullptr;          // the steering button's label
    std::vector<std::string> _controlModeNames;              // by "ControlMode": buttons, tilt

    void fields(platform::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void OnCameraShakeToggleChanged();
    void OnFullscreenToggleChanged();
    void OnResolutionScaleChanged();
    void OnMasterVolumeChanged();
    // The next text size, after the largest the normal one again.
    void OnTextSizeNext();
    // The next camera view (after the last the first); the other steering mode.
    void OnCameraModeNext();
    void OnControlModeNext();

    static constexpr int CAMERA_MODES = 3;

private:
    void showModes();
    void showResolutionScale(float scale);
    void showTextSize(int size);
    void applyMasterVolume(float db);
};

}  // namespace app
