#include "app/display_settings.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/render/display_options.h"
#include "platform/ui/toggle.h"

namespace app {

void DisplaySettings::fields(platform::FieldVisitor& v) {
    v.ref("_cameraShakeToggle", _cameraShakeToggle);
    v.ref("_fullscreenToggle", _fullscreenToggle);
}

void DisplaySettings::start() {
    auto& prefs = engine().prefs();
    if (_cameraShakeToggle) _cameraShakeToggle->setIsOnWithoutNotify(platform::DisplayOptions::cameraShake(prefs));
    if (_fullscreenToggle) _fullscreenToggle->setIsOnWithoutNotify(platform::DisplayOptions::fullscreen(prefs));
}

void DisplaySettings::OnCameraShakeToggleChanged() {
    if (_cameraShakeToggle) platform::DisplayOptions::setCameraShake(engine().prefs(), _cameraShakeToggle->isOn());
}

// The window follows the stored choice within half a second.
void DisplaySettings::OnFullscreenToggleChanged() {
    if (_fullscreenToggle) platform::DisplayOptions::setFullscreen(engine().prefs(), _fullscreenToggle->isOn());
}

}  // namespace app
