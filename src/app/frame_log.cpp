/*
 * Writes one comma-separated row per call to write(), pairing the engine's game time and physics
 * step count with the position of the renderer's top camera. The constructor opens the file and
 * the destructor closes it; a failed open leaves a null handle, which makes write() and the
 * destructor do nothing.
 */
#include "app/frame_log.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_scene/physics_service.h"
#include "platform/render/camera.h"
#include "platform/transform.h"

namespace app {

FrameLog::FrameLog(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {
    if (!file_) {
        platform::log::error("--frame-log: cannot write '" + path + "'; no frame log is kept");
        return;
    }
    std::fputs("frame,time,steps,view_x,view_y,view_z\n", file_);
}

FrameLog::~FrameLog() {
    if (file_) std::fclose(file_);
}

void FrameLog::write(platform::Engine& engine, const platform::render::SceneRenderer& renderer) {
    if (!file_) return;
    ++frames_;
    auto* physics = engine.findService<platform::PhysicsService>();
    const long long steps = physics ? static_cast<long long>(physics->steps()) : 0;
    const platform::Camera* camera = renderer.topCamera();
    // Without a camera the row still has six columns, the last three empty: `12,0.200000,10,,,`.
    if (!camera) {
        std::fprintf(file_, "%ld,%.6f,%lld,,,\n", frames_, engine.time().time, steps);
        return;
    }
    const platform::Vec3 at = camera->transform().position();
    std::fprintf(file_, "%ld,%.6f,%lld,%.5f,%.5f,%.5f\n", frames_, engine.time().time, steps, at.x, at.y, at.z);
}

}  // namespace app
