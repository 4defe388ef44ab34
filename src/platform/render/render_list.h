#pragma once
// What the 3D view draws: the cameras, lights and mesh renderers that are switched on, kept
// as they switch on and off, so that drawing a frame searches nothing.
#include <algorithm>
#include <vector>

#include "platform/engine.h"

namespace platform {

class Camera;
class DirectionalLight;
class MeshRenderer;
class MotionBlur;

class RenderList : public EngineService {
public:
    explicit RenderList(Engine&) {}

    void add(Camera& camera) { cameras_.push_back(&camera); }
    void remove(Camera& camera) { std::erase(cameras_, &camera); }
    void add(DirectionalLight& light) { lights_.push_back(&light); }
    void remove(DirectionalLight& light) { std::erase(lights_, &light); }
    void add(MeshRenderer& renderer) { renderers_.push_back(&renderer); }
    void remove(MeshRenderer& renderer) { std::erase(renderers_, &renderer); }
    void add(MotionBlur& blur) { blurs_.push_back(&blur); }
    void remove(MotionBlur& blur) { std::erase(blurs_, &blur); }

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    // The scene's sun: the first light switched on.
    DirectionalLight* sun() const { return lights_.empty() ? nullptr : lights_.front(); }
    // The camera's motion blur, when one is switched on.
    MotionBlur* motionBlur() const { return blurs_.empty() ? nullptr : blurs_.front(); }

private:
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<DirectionalLight*> lights_;
    std::vector<MotionBlur*> blurs_;
};

}  // namespace platform
