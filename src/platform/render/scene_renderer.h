#pragma once
// Draws the 3D scene: for each enabled camera, in depth order, every shown mesh renderer on
// the camera's layers, flat shaded under the scene's sun.
#include <vector>

#include "platform/math.h"
#include "platform/render/gl_program.h"
#include "platform/render/mesh_library.h"

namespace platform {
class Engine;
class Camera;
class MeshRenderer;
}

namespace platform::render {

class SceneRenderer {
public:
    explicit SceneRenderer(Engine& engine);

    // False when the scene has no camera (nothing was drawn).
    bool draw(Vec2 screenSize);

private:
    Engine& engine_;
    GlProgram program_;
    MeshLibrary meshes_;
    std::vector<Camera*> cameras_;  // this frame's, in depth order
};

}  // namespace platform::render
