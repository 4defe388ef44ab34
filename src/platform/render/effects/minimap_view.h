#pragma once
// The minimap: the track seen from above in a corner of the screen, its road drawn from the
// track's centre line, with every car's marker on it. It shows while its object is active
// (the race switches the "Map Camera" on when the race starts and off at its end).
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform::fx {

class MinimapView : public Component {
public:
    // --- scene data ---
    // Left, under the race's info panel, clear of the driving controls.
    Vec2 anchor{0, 0};        // the screen corner it sits in (0,0 top left .. 1,1 bottom right)
    Vec2 margin{20, 212};     // pixels from that corner (at 720 lines)
    float size = 190;         // pixels across (at 720 lines)
    Color roadColor{0.9f, 0.92f, 0.95f, 0.9f};
    Color backgroundColor{0.05f, 0.07f, 0.1f, 0.78f};
    float roadWidthScale = 1.6f;  // the road drawn wider than it is, so it reads at this size

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // The road: centre points and widths (m) in the frame of this object's parent (the
    // track's root), in order; `closed` joins the last to the first.
    void setRoad(std::vector<Vec3> centre, std::vector<float> widths, bool closed);
    const std::vector<Vec3>& centre() const { return centre_; }
    const std::vector<float>& widths() const { return widths_; }
    bool closed() const { return closed_; }

    // The square of the world (x, z; centre and half side, m) the map shows; the road's
    // root is taken not to turn.
    Vec2 worldCentre() const;
    float worldHalfSide() const;
    // Where a world point lands on the screen, in pixels from the top left, for a screen
    // of the given size.
    Vec2 toScreen(Vec3 world, Vec2 screenSize) const;
    // The map's square on the screen: top-left corner and side, pixels.
    void screenRect(Vec2 screenSize, Vec2& topLeft, float& side) const;
    // A world point of the road (its own frame turned into the world's).
    Vec3 worldOf(Vec3 local) const;

private:
    std::vector<Vec3> centre_;
    std::vector<float> widths_;
    bool closed_ = true;
    Vec2 localMid_{0, 0};
    float half_ = 100;
};

}  // namespace platform::fx
