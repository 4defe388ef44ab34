/*
 * Draws a frame from the cameras and mesh renderers in RenderList. The cameras are sorted by depth
 * and drawn either straight to the default framebuffer or into a smaller target that is then
 * stretched over it; motion blur follows the cameras, and the screen effects come last. For each
 * camera, mesh chunks are gathered, culled, sorted and drawn, and the same gathering fills the
 * list the shadow pass reads, so surfaces must come before shadows. The passes share OpenGL state,
 * so each depends on what the one before it left set.
 */
#include "platform/render/scene_renderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_blur.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_list.h"
#include "platform/render/scene_shaders.h"

namespace platform::render {
namespace {

Vec3 rgb(Color c) { return Vec3(c.r, c.g, c.b); }

// The built-in car bodies ("Cars/Coupe Body") cast a shadow: their origin stands 0.59 m
// above the ground (0.25 m above the wheels' centres, wheels of 0.34 m).
bool castsCarShadow(const MeshRenderer& renderer) {
    // The length is tested first because size() - 4 is unsigned and would wrap round for a shorter
    // id.
    const std::string& id = renderer.mesh();
    return id.size() >= 4 && id.compare(id.size() - 4, 4, "Body") == 0;
}
// With the origin 0.59 m up, -0.57 puts the shadow 2 cm above the ground.
constexpr float kBodyGroundHeight = -0.57f;

// The six planes of what a camera sees, pointing inwards (a x + b y + c z + d >= 0 inside).
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // glm stores columns, so the transpose makes t[i] row i of the matrix. A point is inside
        // when -w <= x <= w, and likewise for y and z; each half of that test is one sum or
        // difference of rows.
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With normals of length one, the plane test gives a distance in world units that can be
        // compared with a radius.
        for (auto& p : planes) p /= glm::length(Vec3(p));
    }
    // A sphere is turned away only when it lies wholly behind one plane. One near a corner may
    // pass while out of sight, which costs a draw but loses nothing visible.
    bool sees(Vec3 centre, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// The horizon's colour is the sky's own; overhead it is deeper.
Vec3 zenithOf(Vec3 horizon) { return horizon * Vec3(0.55f, 0.68f, 0.9f); }

}  // namespace

// Needs a current OpenGL context, since the vertex arrays and the buffer are created here.
SceneRenderer::SceneRenderer(Engine& engine)
    : engine_(engine),
      quality_(engine.service<RenderQuality>()),
      surfaces_(shaders::kSurfaceVertex, shaders::kSurfaceFragment),
      wornSurfaces_(shaders::kWornSurfaceVertex, shaders::kWornSurfaceFragment),
      shadow_(shaders::kShadowVertex, shaders::kShadowFragment),
      meshes_(engine.resources().assetsDir()),
      textures_(engine.resources().assetsDir()),
      effects_(engine) {
    glGenVertexArrays(1, &emptyVao_);
    // Two triangles make the square from -1 to 1 that the shadow shader fades by distance from its
    // middle.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &shadowVao_);
    glGenBuffers(1, &shadowVbo_);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), (void*)0);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_);
    if (targetColor_) glDeleteRenderbuffers(1, &targetColor_);
    if (targetDepth_) glDeleteRenderbuffers(1, &targetDepth_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &shadowVao_);
    glDeleteBuffers(1, &shadowVbo_);
}

void SceneRenderer::setResolutionScale(float scale) {
    // std::clamp would let a NaN through, so anything not finite falls back to full size.
    resolutionScale_ = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.0f) : 1.0f;
}

bool SceneRenderer::prepareTarget(Vec2 size) {
    if (targetFbo_ && size == targetSize_) return true;
    if (!targetFbo_) {
        glGenFramebuffers(1, &targetFbo_);
        glGenRenderbuffers(1, &targetColor_);
        glGenRenderbuffers(1, &targetDepth_);
    }
    // New storage replaces the old under the same names, so a change of size needs no new objects.
    glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(size.x), GLsizei(size.y));
    glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, GLsizei(size.x), GLsizei(size.y));
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // draw() goes on to the default framebuffer when it can't use the target, so that one must be
    // bound again here.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetSize_ = size;
    return complete;
}

bool SceneRenderer::draw(Vec2 screenSize) {
    drawCalls_ = 0;
    vertices_ = 0;
    auto& list = engine_.service<RenderList>();
    // A copy, so that sorting leaves the order of RenderList alone. It also outlives this call,
    // because topCamera() and blurMotion() read its last entry; the cameras themselves are not
    // owned.
    cameras_.assign(list.cameras().begin(), list.cameras().end());
    if (cameras_.empty() || !surfaces_.program.valid()) return false;
    // Cameras of equal depth keep the order in which they were added to the list.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Whole pixels, and at least one each way: 1280 x 720 at 0.75 gives 960 x 540.
    const Vec2 scaled = glm::max(glm::floor(screenSize * resolutionScale_), Vec2(1));
    if (resolutionScale_ >= 1.0f || !prepareTarget(scaled)) {
        drawCameras(screenSize);
        blurMotion(screenSize);
        // Called after the blur, so the screen effects leave no trail.
        drawCalls_ += effects_.drawScreen(screenSize);
        return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    drawCameras(scaled);
    blurMotion(scaled);
    // The blur has to be done by now, as it works on the bound framebuffer at the scaled size. The
    // screen effects wait until after the stretch and so are drawn at full resolution.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, GLint(scaled.x), GLint(scaled.y), 0, 0, GLint(screenSize.x), GLint(screenSize.y),
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, GLsizei(screenSize.x), GLsizei(screenSize.y));
    drawCalls_ += effects_.drawScreen(screenSize);
    return true;
}

void SceneRenderer::drawCameras(Vec2 screenSize) {
    auto& list = engine_.service<RenderList>();

    // Used when no light is switched on. The direction is the way the light travels, so the
    // shaders negate it to face the sun.
    Sun sun{glm::normalize(Vec3(0.35f, -1.0f, 0.55f)), Vec3(1)};
    if (auto* light = list.sun()) {
        sun.direction = glm::normalize(light->direction());
        sun.color = rgb(light->color) * light->intensity;
    }

    glViewport(0, 0, GLsizei(screenSize.x), GLsizei(screenSize.y));
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // A view of no height would otherwise divide by zero.
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    // A camera that only clears depth (an intro shot over the race) fades into the haze of
    // the camera below it.
    Vec3 fogColor = rgb(cameras_.front()->skyColor);
    for (auto* camera : cameras_) {
        const Mat4 viewProjection = camera->projection(aspect) * camera->view();
        // The passes of the previous camera may have changed these. The mask matters for the
        // clears below too, since glClear leaves depth untouched while depth writes are off.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        switch (camera->clearFlags) {
            case CameraClear::Skybox:
                // The colour needs no clearing, because drawSky() later fills every pixel the
                // surfaces leave open.
                glClear(GL_DEPTH_BUFFER_BIT);
                fogColor = rgb(camera->skyColor);
                break;
            case CameraClear::SolidColor:
                glClearColor(camera->backgroundColor.r, camera->backgroundColor.g, camera->backgroundColor.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                fogColor = rgb(camera->backgroundColor);
                break;
            case CameraClear::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClear::Nothing: break;
        }
        drawSurfaces(*camera, viewProjection, fogColor, sun);
        // The sky after the surfaces, on the far plane: only what they left uncovered is shaded.
        if (camera->clearFlags == CameraClear::Skybox) drawSky(*camera, viewProjection, sun, screenSize);
        // Reads the casters that drawSurfaces() has just gathered for this same camera.
        drawShadows(*camera, viewProjection);
        drawCalls_ += effects_.drawWorld(*camera, viewProjection);
    }
    // Leaves a plain state for the flat passes that follow the cameras.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Turns the top camera's speed since the last frame into a blend strength. It needs cameras_ to
// hold at least one camera, which draw() checks first.
void SceneRenderer::blurMotion(Vec2 size) {
    const MotionBlur* blur = engine_.service<RenderList>().motionBlur();
    const Camera* camera = cameras_.back();  // the one on top is the one the player watches
    const Vec3 at = camera->transform().position();
    const double dt = engine_.time().deltaTime;
    float blend = 0;
    // The speed only means something when the same camera was on top last frame and time has
    // passed. Moving 0.5 units in 0.02 s gives 25 units a second.
    if (blur && quality_.motionBlur() && camera == blurCamera_ && dt > 0)
        blend = blur->blendAt(float(glm::distance(at, blurCameraAt_) / dt));
    // Noted even when nothing is blended, so the next frame has a place to measure from.
    blurCamera_ = camera;
    blurCameraAt_ = at;
    // Standing still, paused, or cut to another view: a sharp picture, and the trail starts anew.
    if (blend <= 0) {
        // The kept picture is not updated on this path and would be stale when the blur resumes.
        // After this, the first apply() only copies, and blending starts with the second.
        blur_.forget();
        return;
    }
    drawCalls_ += blur_.apply(size, blend);
}

void SceneRenderer::drawSky(const Camera& camera, const Mat4& viewProjection, const Sun& sun, Vec2 viewSize) {
    // The sky is drawn from the camera's place without its distance: only its turn counts.
    const Mat4 turnOnly = viewProjection * glm::translate(Mat4(1), camera.transform().position());
    const Vec3 horizon = rgb(camera.skyColor);
    const SkyLook look{horizon, zenithOf(horizon), sun.direction, quality_.clouds(), textures_.texture("Surface/Clouds")};
    drawCalls_ += sky_.draw(turnOnly, look, viewSize);
}

float SceneRenderer::hazeEnd(const Camera& camera) const {
    // With haze from 100 to 600 and a share of 0.6, this gives 100 + 500 * 0.6 = 400. Both the
    // shaders' fog range and the culling use it, so pieces are dropped only where the haze is
    // already full.
    return camera.fogStart + (camera.fogEnd - camera.fogStart) * quality_.drawDistanceShare();
}

void SceneRenderer::useSurfaceProgram(const GlProgram& program, const Camera& camera, const Mat4& viewProjection,
                                      Vec3 fogColor, const Sun& sun) {
    const Vec3 eye = camera.transform().position();
    const bool fogged = camera.clearFlags != CameraClear::Nothing && camera.fogEnd > camera.fogStart;
    glUseProgram(program.id());
    glUniform3f(program.uniform("sunDirection"), sun.direction.x, sun.direction.y, sun.direction.z);
    glUniform3f(program.uniform("sunColor"), sun.color.x, sun.color.y, sun.color.z);
    glUniformMatrix4fv(program.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(program.uniform("eye"), eye.x, eye.y, eye.z);
    glUniform3f(program.uniform("fogColor"), fogColor.x, fogColor.y, fogColor.z);
    // An empty range of 0 to 0 fails the shaders' test of end > start and so turns the haze off.
    glUniform2f(program.uniform("fogRange"), fogged ? camera.fogStart : 0.0f, fogged ? hazeEnd(camera) : 0.0f);
    glUniform1i(program.uniform("surface"), 0);
}

void SceneRenderer::gatherSurfaces(const Camera& camera, const Mat4& viewProjection) {
    auto& list = engine_.service<RenderList>();
    const Vec3 eye = camera.transform().position();
    // Must stay the same test as in useSurfaceProgram(); otherwise pieces could be dropped at a
    // distance where no haze hides them.
    const bool fogged = camera.clearFlags != CameraClear::Nothing && camera.fogEnd > camera.fogStart;
    const Frustum frustum(viewProjection);
    const float smallest = quality_.smallestDrawnSize();
    pieces_.clear();
    shadowCasters_.clear();
    for (auto* renderer : list.renderers()) {
        if (!renderer->hasSomethingToDraw() || !camera.seesLayer(renderer->gameObject().layer())) continue;
        // A renderer's own geometry takes precedence over its named mesh.
        const GpuMesh& mesh = renderer->geometry() ? meshes_.geometry(renderer->geometry(), renderer->geometryUvs())
                                                   : meshes_.mesh(renderer->mesh());
        const Mat4 model = renderer->transform().localToWorld();
        // The longest axis of the model matrix, so the bounding sphere also allows for uneven
        // scaling: scales of 1, 2 and 1 turn a radius of 3 into 6.
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        // The chunks in sight; nothing beyond the haze.
        for (const MeshChunk& chunk : mesh.chunks) {
            const Vec3 centre = Vec3(model * glm::vec4(chunk.centre, 1));
            const float radius = chunk.radius * scale;
            const float distance = glm::distance(centre, eye);
            // The haze test uses the chunk's nearest point: with the haze ending at 400, a chunk
            // at 420 with radius 15 is dropped (405) and one with radius 30 is kept (390). The
            // size test at 0.006 drops a radius of 1 at distance 200, where 1.2 is needed; in high
            // quality the limit is 0 and drops nothing.
            if (!frustum.sees(centre, radius) || (fogged && distance - radius >= hazeEnd(camera)) ||
                radius < smallest * distance)
                continue;
            pieces_.push_back({renderer, &mesh, chunk.first, chunk.count, distance, 0});
        }
        // Stands outside the chunk loop, so a body whose chunks were all culled still casts its
        // shadow.
        if (castsCarShadow(*renderer)) shadowCasters_.push_back(renderer);
    }
    // Near first, so the depth test turns away what lies behind before it is shaded: the
    // renderers by their nearest piece in sight. A renderer's pieces stay together in their
    // own order, so its material is set once and neighbouring pieces go in one call.
    for (size_t i = 0; i < pieces_.size();) {
        // Finds the run of one renderer's pieces, which lie side by side because they were pushed
        // in one pass of the loop above. Distances of 30, 12 and 20 give all three a nearest of
        // 12.
        size_t end = i;
        float nearest = pieces_[i].distance;
        while (end < pieces_.size() && pieces_[end].renderer == pieces_[i].renderer) nearest = std::min(nearest, pieces_[end++].distance);
        for (size_t k = i; k < end; ++k) pieces_[k].nearest = nearest;
        i = end;
    }
    // The draw order set on the renderer outranks distance.
    std::stable_sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) {
        const int orderA = a.renderer->drawOrder(), orderB = b.renderer->drawOrder();
        if (orderA != orderB) return orderA < orderB;
        if (a.nearest != b.nearest) return a.nearest < b.nearest;
        // The address order means nothing in itself, but it keeps two equally near renderers from
        // mixing their pieces, which would switch materials back and forth.
        if (a.renderer != b.renderer) return a.renderer < b.renderer;
        // Vertex order rather than distance, so that touching runs end up next to each other and
        // can be merged.
        return a.first < b.first;
    });
}

void SceneRenderer::drawSurfaces(const Camera& camera, const Mat4& viewProjection, Vec3 fogColor, const Sun& sun) {
    gatherSurfaces(camera, viewProjection);
    // Uniforms belong to their program, so filling both once per camera lets bindMaterial() switch
    // between them and send only the material's own values.
    useSurfaceProgram(surfaces_.program, camera, viewProjection, fogColor, sun);
    useSurfaceProgram(wornSurfaces_.program, camera, viewProjection, fogColor, sun);
    glActiveTexture(GL_TEXTURE0);
    glCullFace(GL_BACK);
    const MeshRenderer* current = nullptr;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& piece = pieces_[i];
        if (piece.renderer != current) {
            current = piece.renderer;
            bindMaterial(*piece.renderer, *piece.mesh);
        }
        // Neighbouring pieces of one mesh that follow each other go in one call.
        int count = piece.count;
        // Runs of 0 to 299 and 300 to 449 become one call of 450 vertices; a next run starting at
        // 600 leaves a gap and gets its own call.
        while (i + 1 < pieces_.size() && pieces_[i + 1].renderer == current && pieces_[i + 1].first == piece.first + count)
            count += pieces_[++i].count;
        glDrawArrays(GL_TRIANGLES, piece.first, count);
        ++drawCalls_;
        vertices_ += count;
    }
    // bindMaterial() changes culling and winding per mesh, and the passes that follow should not
    // inherit the last mesh's choice.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// Looks the uniforms up once instead of for every material. `program` must stay declared before
// the locations, as members are initialised in order of declaration.
SceneRenderer::SurfaceProgram::SurfaceProgram(const char* vertex, const char* fragment)
    : program(vertex, fragment),
      model(program.uniform("model")),
      normalMatrix(program.uniform("normalMatrix")),
      color(program.uniform("color")),
      hasUvs(program.uniform("hasUvs")),
      textured(program.uniform("textured")),
      textureScale(program.uniform("textureScale")),
      textureOffset(program.uniform("textureOffset")),
      emission(program.uniform("emission")),
      wear(program.uniform("wear")) {}

// Sets everything that differs between renderers: program, transform, material, culling and vertex
// array. It relies on useSurfaceProgram() having run for this camera and on texture unit 0 being
// active.
void SceneRenderer::bindMaterial(const MeshRenderer& renderer, const GpuMesh& mesh) {
    const Material& material = renderer.material();
    const SurfaceProgram& program = material.wear > 0 ? wornSurfaces_ : surfaces_;
    glUseProgram(program.program.id());
    const Mat4 model = renderer.transform().localToWorld();
    const glm::mat3 turn(model);
    // The inverse transpose keeps normals at right angles to their faces under uneven scaling: a
    // scale of (2, 1, 1) becomes (0.5, 1, 1). The shader restores the length.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(turn));
    // A 0 here makes the shaders skip the texture and use the colour alone.
    const unsigned texture = material.texture.empty() ? 0 : textures_.texture(material.texture);
    glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(program.color, material.color.r, material.color.g, material.color.b, material.color.a);
    glUniform1i(program.hasUvs, mesh.hasUvs ? 1 : 0);
    glUniform1i(program.textured, texture ? 1 : 0);
    if (texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform2f(program.textureScale, material.textureScale.x, material.textureScale.y);
        glUniform2f(program.textureOffset, material.textureOffset.x, material.textureOffset.y);
    }
    glUniform1f(program.emission, material.emission);
    glUniform1f(program.wear, material.wear);
    // Faces turned away are left out where the mesh says which way its faces turn. A face
    // turns the way of (b - a) x (c - a), which in this left-handed world shows clockwise on
    // the screen; a mirroring transform turns that round.
    if (mesh.oneSided) {
        glEnable(GL_CULL_FACE);
        glFrontFace(glm::determinant(turn) < 0 ? GL_CCW : GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glBindVertexArray(mesh.vao);
}

// Lays one blended quad under each gathered car body.
void SceneRenderer::drawShadows(const Camera&, const Mat4& viewProjection) {
    if (shadowCasters_.empty() || !shadow_.valid()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Shadows are still hidden by what stands in front of them, but write no depth of their own
    // and so cannot block anything drawn later.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the quads towards the viewer in depth, so they don't flicker against
    // the ground they nearly touch.
    glPolygonOffset(-2.0f, -4.0f);
    glUseProgram(shadow_.id());
    glUniformMatrix4fv(shadow_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1f(shadow_.uniform("strength"), 0.55f);
    glBindVertexArray(shadowVao_);
    for (const auto* renderer : shadowCasters_) {
        const GpuMesh& mesh = meshes_.mesh(renderer->mesh());
        // Under the body, a little larger than its outline, lying on the ground in the car's frame.
        Vec3 middle = (mesh.low + mesh.high) * 0.5f, half = (mesh.high - mesh.low) * 0.5f;
        // Read from right to left: the square is stretched, moved to ground level below the body's
        // middle, then carried along by the car's transform, so it turns and tilts with the car. A
        // half width of 0.9 becomes 1.215.
        Mat4 model = renderer->transform().localToWorld() *
                     glm::translate(Mat4(1), Vec3(middle.x, kBodyGroundHeight, middle.z)) *
                     glm::scale(Mat4(1), Vec3(half.x * 1.35f, 1, half.z * 1.2f));
        glUniformMatrix4fv(shadow_.uniform("model"), 1, GL_FALSE, glm::value_ptr(model));
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++drawCalls_;
    }
    // Puts back the offset, blending and depth writes for the effects drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace platform::render
