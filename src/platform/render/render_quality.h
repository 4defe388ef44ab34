#pragma once
// The player's "Graphics Quality" (1 high, 0 low; low until the player chooses) as everything
// drawn in a window reads it: the one place that says what high and low mean. Low still looks
// finished, just cheaper: no cloud layer, a shorter draw distance with the haze drawn in to
// match, no motion blur, fewer particles. The store is looked at twice a second while the
// game is shown (the settings and the race's pause dialog change it); headless runs never read it.
#include <string>

#include "platform/engine.h"

namespace platform {

class RenderQuality : public EngineService {
public:
    static inline const std::string GRAPHICS_QUALITY = "Graphics Quality";
    // How far the low quality draws and hazes, as a share of the camera's own distances.
    static constexpr float LOW_DRAW_DISTANCE = 0.7f;

    explicit RenderQuality(Engine& engine);
    void beforeFrame() override;

    bool high() const { return high_; }
    bool clouds() const { return high_; }
    bool motionBlur() const { return high_; }
    float drawDistanceShare() const { return high_ ? 1.0f : LOW_DRAW_DISTANCE; }
    // Reads the store now (a test or a tool that set it wants it at once).
    void refresh();

private:
    Engine& engine_;
    bool high_ = false;
    double readAt_ = -1;
};

}  // namespace platform
