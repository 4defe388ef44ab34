#pragma once
// Draws the 3D scene: for each enabled camera, in depth order, its sky, then every shown mesh
// renderer on the camera's layers, lit by the scene's sun, textured and faded into the
// distance's haze, then the soft shadows under the cars.
#include <vector>

#include "platform/math.h"
#include "platform/render/effects/effects_renderer.h"
#include "platform/render/gl_program.h"
#include "platform/render/mesh_library.h"
#include "platform/render/motion_blur_pass.h"
#include "platform/render/sky_pass.h"
#include "platform/render/surface_textures.h"

namespace platform {
class Engine;
class Camera;
class MeshRenderer;
class RenderQuality;
}

namespace platform::render {

class SceneRenderer {
public:
    explicit SceneRenderer(Engine& engine);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // False when the scene has no camera (nothing was drawn).
    bool draw(Vec2 screenSize);
    // The 3D view is drawn at this fraction of the screen's pixels (0.5 to 1) and stretched
    // over it: fewer pixels to shade on a slow machine. The interface stays sharp.
    void setResolutionScale(float scale);
    // Draw calls of the last frame drawn (for the frame-time benchmark).
    int drawCalls() const { return drawCalls_; }
    int vertices() const { return vertices_; }
    // The camera drawn last (on top) in the last frame; nullptr when none was drawn.
    const Camera* topCamera() const { return cameras_.empty() ? nullptr : cameras_.back(); }

private:
    struct Sun {
        Vec3 direction;
        Vec3 color;
    };
    void drawSky(const Camera& camera, const Mat4& viewProjection, const Sun& sun, Vec2 viewSize);
    // A run of a mesh's vertices in sight, at its distance from the camera.
    struct Piece {
        const MeshRenderer* renderer;
        const GpuMesh* mesh;
        int first, count;
        float distance;
        float nearest;  // its renderer's nearest piece in sight
    };
    void drawSurfaces(const Camera& camera, const Mat4& viewProjection, Vec3 fogColor, const Sun& sun);
    // The pieces the camera sees, in drawing order, into `pieces_`.
    void gatherSurfaces(const Camera& camera, const Mat4& viewProjection);
    void useSurfaceProgram(const GlProgram& program, const Camera& camera, const Mat4& viewProjection, Vec3 fogColor,
                           const Sun& sun);
    void bindMaterial(const MeshRenderer& renderer, const GpuMesh& mesh);
    float hazeEnd(const Camera& camera) const;
    void drawShadows(const Camera& camera, const Mat4& viewProjection);
    void drawCameras(Vec2 size);
    // The motion blur over the 3D view just drawn (the bound framebuffer, of `size` pixels).
    void blurMotion(Vec2 size);
    bool prepareTarget(Vec2 size);

    Engine& engine_;
    RenderQuality& quality_;
    // A surface shader with the places of its material's uniforms.
    struct SurfaceProgram {
        SurfaceProgram(const char* vertex, const char* fragment);
        GlProgram program;
        int model, normalMatrix, color, hasUvs, textured, textureScale, textureOffset, emission, wear;
    };
    SurfaceProgram surfaces_;
    SurfaceProgram wornSurfaces_;  // for a worn car's paint (its blotches are worked out per pixel)
    SkyPass sky_;
    GlProgram shadow_;
    MeshLibrary meshes_;
    SurfaceTextures textures_;
    fx::EffectsRenderer effects_;
    MotionBlurPass blur_;
    const Camera* blurCamera_ = nullptr;  // the camera the blur's trail was seen from
    Vec3 blurCameraAt_{0};  // particles, skid marks, lamp glows, the minimap
    unsigned emptyVao_ = 0;
    unsigned shadowVao_ = 0, shadowVbo_ = 0;
    std::vector<Camera*> cameras_;  // this frame's, in depth order
    std::vector<const MeshRenderer*> shadowCasters_;
    std::vector<Piece> pieces_;
    float resolutionScale_ = 1;
    unsigned targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
    Vec2 targetSize_{0, 0};
    int drawCalls_ = 0;
    int vertices_ = 0;
};

}  // namespace platform::render
