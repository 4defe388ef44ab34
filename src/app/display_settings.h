#pragma once
// The settings panel's display choices beside the game's own: the camera's shake and full
// screen, shown as stored when the panel's scene starts and stored as the player flips them.
#include "platform/component.h"

namespace platform::ui {
class Toggle;
}

namespace app {

class DisplaySettings : public platform::Component {
public:
    platform::ui::Toggle* _cameraShakeToggle = nullptr;
    platform::ui::Toggle* _fullscreenToggle = nullptr;

    void fields(platform::FieldVisitor& v) override;
    void start() override;
    void OnCameraShakeToggleChanged();
    void OnFullscreenToggleChanged();
};

}  // namespace app
