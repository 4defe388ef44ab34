#pragma once
// Textures for materials, repeating and mipmapped: the made-up surfaces of surface_images.h
// by id, or a picture assets/textures/ID.png. An id with neither is drawn in plain colour
// (logged once).
#include <map>
#include <string>

namespace platform::render {

class SurfaceTextures {
public:
    explicit SurfaceTextures(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
    ~SurfaceTextures();
    SurfaceTextures(const SurfaceTextures&) = delete;
    SurfaceTextures& operator=(const SurfaceTextures&) = delete;

    // 0 when the id has no picture.
    unsigned texture(const std::string& id);

private:
    std::string assetsDir_;
    std::map<std::string, unsigned> textures_;
};

}  // namespace platform::render
