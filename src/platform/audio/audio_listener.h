#pragma once
// The ears of the scene, usually on the camera: positioned sounds are heard from here.
// Pausing the listener holds every sound where it is (the pause menu's silence).
#include "platform/component.h"

namespace platform::audio {

class AudioListener : public Component {
public:
    void onEnable() override;
    void onDisable() override;

    // For all sources at once; the same as AudioSystem::setPaused.
    void setPause(bool paused);
    bool paused() const;
};

}  // namespace platform::audio
