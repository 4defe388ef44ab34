#pragma once
// The player's "Graphics Quality" (1 high, 0 low; low until the player chooses) as everything
// drawn in a window reads it: the one place that says what high and low mean. Low still looks
// finished, just cheaper: no cloud layer, no motion blur, fewer particles, distant pieces
// too small to matter left out, and a shorter draw distance behind a haze that ends there
// (where the haze starts stays the camera's, so the near ground keeps its colour). The store
// is looked at twice a second while the game is shown (the settings and the race's pause
// dialog change it); headless runs never read it.
#include <string>

#include "platform/engine.h"

namespace platform {

class RenderQuality : public EngineService {
public:
    static inline const std::string GRAPHICS_QUALITY = "Graphics Quality";

    // Low leaves out pieces whose size over their distance is below this: a few pixels across
    // on a 720-line screen.
    static constexpr float LOW_SMALLEST_SIZE = 0.006f;
    // Low draws only this share of the way from where the camera's haze starts to where it
    // ends, and thickens the haze to end there, so nothing is seen to stop.
    static constexpr float LOW_DRAW_DISTANCE_SHARE = 0.6f;

    explicit RenderQuality(Engine& engine);
    void beforeFrame() override;

    bool high() const { return high_; }
    bool clouds() const { return high_; }
    bool motionBlur() const { return high_; }
    float smallestDrawnSize() const { return high_ ? 0.0f : LOW_SMALLEST_SIZE; }
    float drawDistanceShare() const { return high_ ? 1.0f : LOW_DRAW_DISTANCE_SHARE; }
    // Reads the store now (a test or a tool that set it wants it at once).
    void refresh();

private:
    Engine& engine_;
    bool high_ = false;
    double readAt_ = -1;
};

}  // namespace platform
