#pragma once
// The glow of a lamp: a soft, additive halo around the object's position, and for a lamp
// that throws light ahead (a headlight) a pool of light on the road in front of it, shown
// only under a dark sky.
#include "platform/component.h"
#include "platform/math.h"

namespace platform::fx {

class Glow : public Component {
public:
    Color color{1, 0.95f, 0.8f, 1};
    float size = 0.5f;        // m across the halo
    float intensity = 1;      // the game turns it up and down (a brake light)
    float poolLength = 0;     // m of lit road ahead (along the object's forward); 0 none
    float poolWidth = 4;      // m

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
};

// A car's dot on the minimap, in its colour.
class MapMarker : public Component {
public:
    Color color{1, 1, 1, 1};
    float size = 9;  // pixels across at 720 lines

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform::fx
