/*
 * Draws the effects over the 3D view and the minimaps over the finished screen. Both passes turn
 * everything into coloured quads on the CPU, collect them in alpha_ and additive_, and send each
 * list to the GPU with one draw call through a shared buffer and shader. flush empties a list
 * after drawing it, which lets the two passes share them. What to draw comes from the engine's
 * EffectsList, and each pass returns its number of draw calls.
 */
#include "platform/render/effects/effects_renderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/effects/effects_list.h"
#include "platform/render/effects/effects_shaders.h"
#include "platform/render/effects/glow.h"
#include "platform/render/effects/minimap_view.h"
#include "platform/render/effects/particle_emitter.h"
#include "platform/render/render_quality.h"
#include "platform/transform.h"

namespace platform::fx {
namespace {

// Each vertex carries its shape to the shader as a float, so these numbers and the shaders must
// change together.
enum Shape : int { kSoftSpot = 0, kStrip = 1, kSolid = 2, kDisc = 3 };

using Vertex = EffectsRenderer::Vertex;

// A quad from its four corners in order, with the texture corners (0,0) (1,0) (1,1) (0,1).
void quad(std::vector<Vertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Shape shape) {
    const float s = float(shape);
    const Vertex va{a, {0, 0}, color, s}, vb{b, {1, 0}, color, s}, vc{c, {1, 1}, color, s}, vd{d, {0, 1}, color, s};
    // Two triangles, a-b-c and a-c-d, share the diagonal from a to c; there is no index buffer, so
    // a quad costs six vertices.
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

// A quad around `centre` spanned by two half axes.
void spot(std::vector<Vertex>& out, Vec3 centre, Vec3 halfU, Vec3 halfV, Color color, Shape shape) {
    quad(out, centre - halfU - halfV, centre + halfU - halfV, centre + halfU + halfV, centre - halfU + halfV, color, shape);
}

float brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

}  // namespace

EffectsRenderer::EffectsRenderer(Engine& engine)
    : engine_(engine), program_(shaders::kEffectVertex, shaders::kEffectFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Must be bound before the attribute pointers are set: each pointer remembers the buffer bound
    // at that moment, and the vertex array keeps the result for both passes.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, shape));
    glBindVertexArray(0);
}

EffectsRenderer::~EffectsRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// The player's graphics quality, looked at twice a second (the pause settings change it).
void EffectsRenderer::refreshQuality() {
    // Real time, not game time, so a change made while the game is paused is noticed. A negative
    // qualityReadAt_ skips the wait.
    const double now = engine_.time().realtimeSinceStartup;
    if (qualityReadAt_ >= 0 && now - qualityReadAt_ < 0.5) return;
    qualityReadAt_ = now;
    engine_.service<EffectsList>().setHighQuality(engine_.service<RenderQuality>().high());
}

int EffectsRenderer::flush(std::vector<Vertex>& vertices, bool additive) {
    if (vertices.empty()) return 0;
    // Additive quads only add light to the picture, so their order among themselves does not
    // matter; the others cover what is behind them by their alpha.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Replaces the whole buffer store, so the second batch of a frame does not overwrite data the
    // first draw may still be reading.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    vertices.clear();
    return 1;
}

int EffectsRenderer::drawWorld(const Camera& camera, const Mat4& viewProjection) {
    refreshQuality();
    auto& list = engine_.service<EffectsList>();
    if (!program_.valid() || !list.running()) return 0;
    const Mat4 view = camera.view();
    // The camera's right and up in the world, for quads that face it.
    const Vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
    const Vec3 eye = camera.transform().position();
    const float now = list.now();

    // Skid marks: dark strips, soft at their sides.
    for (const SkidPiece* piece : list.skidMarks().pieces()) {
        const float a = SkidMarkBuffer::alpha(*piece, now);
        if (a <= 0.01f) continue;
        // Opacity is raised by a tenth and capped: 0.5 gives 0.55, while 0.85 would give 0.935 and
        // becomes 0.9.
        const Color c{0.02f, 0.02f, 0.025f, std::min(a * 1.1f, 0.9f)};
        quad(alpha_, piece->corners[0], piece->corners[1], piece->corners[2], piece->corners[3], c, kStrip);
    }
    // Headlights light the road ahead only where it is dark.
    const bool darkSky = brightness(camera.skyColor) < 0.45f;
    for (const Glow* glow : list.glows()) {
        if (glow->intensity <= 0) continue;
        const Vec3 at = glow->transform().position();
        if (darkSky && glow->poolLength > 0) {
            Vec3 ahead = glow->transform().rotation() * Vec3(0, 0, 1);
            ahead.y = 0;
            // A lamp pointing straight up or down has no direction along the ground, and
            // normalizing it would divide by zero.
            if (glm::length(ahead) > 1e-4f) {
                ahead = glm::normalize(ahead);
                // A quarter turn in the ground plane: ahead (0, 0, 1) gives side (1, 0, 0).
                const Vec3 side(ahead.z, 0, -ahead.x);
                // Taking off the lamp's local height puts the pool 2 cm above the origin of an
                // upright, unscaled parent. The centre lies half the length ahead, so a pool of 10
                // m reaches from the lamp to 10 m before it.
                const Vec3 ground = at - Vec3(0, glow->transform().localPosition().y - 0.02f, 0) +
                                    ahead * (glow->poolLength * 0.5f);
                Color c = glow->color;
                c.a *= 0.35f * glow->intensity;
                spot(additive_, ground, ahead * (glow->poolLength * 0.5f), side * (glow->poolWidth * 0.5f), c, kSoftSpot);
            }
        }
        Color c = glow->color;
        c.a *= std::min(glow->intensity, 1.0f);
        // The spot grows with intensity, from 0.6 of its size near zero to 1.2 from 1.5 upwards;
        // at intensity 1 it has exactly its set size.
        const float half = glow->size * 0.5f * (0.6f + 0.4f * std::min(glow->intensity, 1.5f));
        spot(additive_, at, right * half, up * half, c, kSoftSpot);
    }
    // Particles, facing the camera; those that stretch lie along their motion.
    for (const ParticleEmitter* emitter : list.emitters()) {
        auto& out = emitter->blend == ParticleBlend::Additive ? additive_ : alpha_;
        for (const Particle& p : emitter->particles().live()) {
            const Color c = emitter->colorAt(p);
            if (c.a <= 0.003f) continue;
            const float half = emitter->sizeAt(p) * 0.5f;
            // A particle that hardly moves has no usable direction and is drawn as a plain facing
            // quad.
            if (emitter->stretch > 0 && glm::length(p.velocity) > 0.1f) {
                const Vec3 along = p.velocity * (emitter->stretch * 0.5f);
                // Perpendicular to both the motion and the line of sight, so the streak turns its
                // broad side to the camera. When the particle flies straight along that line the
                // product vanishes and the camera's up is used.
                Vec3 across = glm::cross(glm::normalize(p.velocity), glm::normalize(p.position - eye));
                across = glm::length(across) > 1e-4f ? glm::normalize(across) * half : up * half;
                // At speed 10, stretch 0.2 and size 0.4, along is 1 and half is 0.2: the streak
                // reaches 1.2 to each end and 0.2 to each side.
                spot(out, p.position, along + glm::normalize(along) * half, across, c, kSoftSpot);
            } else {
                spot(out, p.position, right * half, up * half, c, kSoftSpot);
            }
        }
    }
    if (alpha_.empty() && additive_.empty()) return 0;

    glUseProgram(program_.id());
    glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(vao_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Solid things still hide the effects through the depth test, but the effects write no depth,
    // so they do not cut holes into one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the quads slightly nearer in depth, so marks lying on the road do not flicker against
    // its surface.
    glPolygonOffset(-1.0f, -2.0f);
    int calls = flush(alpha_, false);
    // Additive light comes second, so smoke or skid marks drawn with alpha do not darken it.
    calls += flush(additive_, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

int EffectsRenderer::drawScreen(Vec2 screenSize) {
    auto& list = engine_.service<EffectsList>();
    if (!program_.valid() || !list.running() || list.minimaps().empty() || screenSize.x <= 0 || screenSize.y <= 0) return 0;
    // Pixels from the top left to the clip space.
    Mat4 pixels(1);
    // On a 1280 by 720 screen, (0, 0) maps to (-1, 1) and (1280, 720) to (1, -1); the negative y
    // scale turns the axis downwards.
    pixels[0][0] = 2.0f / screenSize.x;
    pixels[1][1] = -2.0f / screenSize.y;
    pixels[3][0] = -1;
    pixels[3][1] = 1;
    auto at = [](Vec2 p) { return Vec3(p, 0); };
    // Marker sizes and minimum widths are given for a screen 720 pixels high; at 1440 the unit is
    // 2.
    const float unit = screenSize.y / 720.0f;
    for (const MinimapView* map : list.minimaps()) {
        Vec2 corner;
        float side = 0;
        map->screenRect(screenSize, corner, side);
        // There is no depth test in this pass, so quads cover one another in the order they are
        // added: background, road, markers.
        quad(alpha_, at(corner), at(corner + Vec2(side, 0)), at(corner + Vec2(side)), at(corner + Vec2(0, side)),
             map->backgroundColor, kSolid);
        // The road as a ribbon along its centre line.
        const auto& centre = map->centre();
        const auto& widths = map->widths();
        const size_t n = centre.size();
        // Four points make four segments on a closed road, the last leading back to the first, and
        // three on an open one. The test for zero keeps the unsigned n - 1 from wrapping.
        const size_t segments = map->closed() ? n : (n > 0 ? n - 1 : 0);
        // The map's side spans twice worldHalfSide: 200 pixels for a half side of 100 m is one
        // pixel per metre.
        const float perMetre = side / (2 * map->worldHalfSide());
        for (size_t i = 0; i < segments && n > 1; ++i) {
            const size_t j = (i + 1) % n;
            const Vec2 a = map->toScreen(map->worldOf(centre[i]), screenSize);
            const Vec2 b = map->toScreen(map->worldOf(centre[j]), screenSize);
            const Vec2 d = b - a;
            // Points that fall together on the screen give no direction, and the divisions by the
            // length below need one.
            if (glm::length(d) < 1e-3f) continue;
            const Vec2 across = Vec2(-d.y, d.x) / glm::length(d);
            // Half the road's width in pixels, but at least 1.5 units, so a narrow road stays
            // visible on a small map.
            const float wa = std::max(widths[i] * map->roadWidthScale * perMetre * 0.5f, 1.5f * unit);
            const float wb = std::max(widths[j] * map->roadWidthScale * perMetre * 0.5f, 1.5f * unit);
            // A little past each end, so the joins at the bends leave no gaps.
            const Vec2 extend = d / glm::length(d) * std::min(wa, wb) * 0.5f;
            quad(alpha_, at(a - extend - across * wa), at(b + extend - across * wb), at(b + extend + across * wb),
                 at(a - extend + across * wa), map->roadColor, kSolid);
        }
        // The cars: a dark rim, then the marker's own colour.
        // The most opaque marker (the player's) is drawn last, on top of the others.
        markers_.assign(list.markers().begin(), list.markers().end());
        // The stable sort keeps markers of equal alpha in list order, so overlapping ones do not
        // swap from frame to frame.
        std::stable_sort(markers_.begin(), markers_.end(),
                         [](const MapMarker* a, const MapMarker* b) { return a->color.a < b->color.a; });
        for (const MapMarker* marker : markers_) {
            const Vec2 p = map->toScreen(marker->transform().position(), screenSize);
            const float r = marker->size * 0.5f * unit;
            // The rim shows 1.5 units beyond the marker: size 10 on a 720-pixel screen gives
            // radius 5 inside a dark disc of 6.5.
            spot(alpha_, at(p), Vec3(r + 1.5f * unit, 0, 0), Vec3(0, r + 1.5f * unit, 0), {0, 0, 0, 0.8f}, kDisc);
            spot(alpha_, at(p), Vec3(r, 0, 0), Vec3(0, r, 0), marker->color, kDisc);
        }
    }
    glViewport(0, 0, GLsizei(screenSize.x), GLsizei(screenSize.y));
    glUseProgram(program_.id());
    glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(pixels));
    glBindVertexArray(vao_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Everything in this pass goes into alpha_, so one draw call covers all the minimaps.
    const int calls = flush(alpha_, false);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

}  // namespace platform::fx
