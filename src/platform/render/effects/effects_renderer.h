#pragma once
// Draws the effects in a window: per camera, after the surfaces, the skid marks on the road,
// the headlights' pools under a dark sky, then the particles and lamp glows (blended ones,
// then the additive ones, one batch each); over the finished 3D view, the minimap.
// The quads are built on the processor each frame: a few thousand at most.
#include <vector>

#include "platform/math.h"
#include "platform/render/gl_program.h"

namespace platform {
class Engine;
class Camera;
}

namespace platform::fx {

class MapMarker;

class EffectsRenderer {
public:
    explicit EffectsRenderer(Engine& engine);
    ~EffectsRenderer();
    EffectsRenderer(const EffectsRenderer&) = delete;
    EffectsRenderer& operator=(const EffectsRenderer&) = delete;

    // Draw calls made.
    int drawWorld(const Camera& camera, const Mat4& viewProjection);
    int drawScreen(Vec2 screenSize);

    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Color color;
        float shape;
    };

private:
    void refreshQuality();
    int flush(std::vector<Vertex>& vertices, bool additive);

    Engine& engine_;
    render::GlProgram program_;
    unsigned vao_ = 0, vbo_ = 0;
    std::vector<Vertex> alpha_, additive_;
    std::vector<const MapMarker*> markers_;
    double qualityReadAt_ = -1;
};

}  // namespace platform::fx
