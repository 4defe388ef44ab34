/*
 * Turns an id into an OpenGL texture on first use and answers from the map afterwards. A made-up
 * surface is tried first and a PNG file second, so a file with the id of a made-up surface is not
 * read. The object owns its textures, so an OpenGL context must be current both when an id is
 * first asked for and when the object is destroyed.
 */
#include "platform/render/surface_textures.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <filesystem>
#include <vector>

#include "platform/log.h"
#include "platform/render/surface_images.h"

namespace platform::render {
namespace {

// Leaves the new texture bound on the active unit. Mipmaps are built from the uploaded picture, so
// glGenerateMipmap must follow glTexImage2D.
unsigned upload(const unsigned char* rgba, int w, int h) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Reads one mipmap level rather than blending two, which costs fewer samples per pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

}  // namespace

SurfaceTextures::~SurfaceTextures() {
    for (auto& [id, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
}

unsigned SurfaceTextures::texture(const std::string& id) {
    auto it = textures_.find(id);
    if (it != textures_.end()) return it->second;
    // The entry is made before loading, so a failure stays stored as 0 and is neither tried nor
    // logged again.
    unsigned& slot = textures_[id];
    slot = 0;
    if (auto image = makeSurfaceImage(id)) return slot = upload(image->rgba.data(), image->size, image->size);
    std::string file = assetsDir_ + "/textures/" + id + ".png";
    // An id with ".." could lead out of the textures folder, so it is treated as having no file.
    if (id.find("..") != std::string::npos || !std::filesystem::exists(file)) {
        log::warning("renderer: no texture '" + id + "'; drawn in the material's colour");
        return 0;
    }
    int w = 0, h = 0, channels = 0;
    // The flip flag is shared by the whole program. It is switched back at once because
    // TextureCache loads through the same library and turns its rows over itself.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    stbi_set_flip_vertically_on_load(0);
    if (!pixels) {
        log::error("renderer: cannot read texture " + file + "; drawn in the material's colour");
        return 0;
    }
    slot = upload(pixels, w, h);
    stbi_image_free(pixels);
    return slot;
}

}  // namespace platform::render
