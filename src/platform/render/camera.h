#pragma once
// A camera: what the 3D view is drawn from. Cameras draw in depth order (the lowest first);
// each clears the screen as its clear flags say, then draws the objects on the layers of
// its culling mask.
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // The sky a Skybox camera draws: its colour at the horizon, darker and deeper overhead,
    // with clouds. The distance fades into it between fogStart and fogEnd (m; no fog when
    // fogEnd is not beyond fogStart).
    Color skyColor{0.52f, 0.68f, 0.86f, 1};
    float fogStart = 250;
    float fogEnd = 1200;
    int cullingMask = -1;  // one bit per layer
    float depth = 0;

    Mat4 projection(float aspect) const;
    Mat4 view() const;
    bool seesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }
};

// The scene's light: a sun from a direction.
class DirectionalLight : public Component {
public:
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    Color color = Color::white();
    float intensity = 1;
    Vec3 direction() const;  // the way the light travels, in the world
};

}  // namespace platform
