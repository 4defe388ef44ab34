/*
 * Loads sprite files into textures on first use and keeps them, with 0 stored for ids that have
 * none. Unlike the repeating surface textures, these have no mipmaps and are clamped at their
 * edges. The cache owns its textures, so an OpenGL context must be current for a first lookup and
 * for destruction.
 */
#include "platform/render/texture_cache.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/log.h"

namespace platform::render {

TextureCache::~TextureCache() {
    for (auto& [id, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
}

unsigned TextureCache::texture(const std::string& id) {
    auto it = textures_.find(id);
    if (it != textures_.end()) return it->second;
    // Stored as 0 before any check, so every early return below leaves a remembered miss. The
    // reference stays valid because nothing else is inserted meanwhile.
    unsigned& slot = textures_[id];
    slot = 0;
    if (id.find("..") != std::string::npos) return 0;
    std::string file = assetsDir_ + "/sprites/" + id + ".png";
    if (!std::filesystem::exists(file)) {
        log::debug("renderer: no picture for '" + id + "'; drawn as a plain rectangle");
        return 0;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which the w * 4 row size
    // below relies on.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        log::error("renderer: cannot read picture " + file);
        return 0;
    }
    glGenTextures(1, &slot);
    glBindTexture(GL_TEXTURE_2D, slot);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Pictures are stored top row first; the screen's origin is bottom-left.
    std::vector<unsigned char> flipped(size_t(w) * h * 4);
    // With three rows, row 0 is copied to row 2, row 1 stays and row 2 goes to row 0.
    for (int row = 0; row < h; ++row)
        std::copy(pixels + size_t(row) * w * 4, pixels + size_t(row + 1) * w * 4, flipped.data() + size_t(h - 1 - row) * w * 4);
    stbi_image_free(pixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeating would let linear filtering mix the opposite edge into a sprite's border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return slot;
}

}  // namespace platform::render
