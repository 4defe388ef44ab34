#pragma once
// Textures for sprite and texture ids: "UI/Buttons/Repair" is assets/sprites/UI/Buttons/Repair.png.
// An id without a file draws as a plain rectangle in the widget's colour (logged once).
#include <map>
#include <string>

namespace platform::render {

class TextureCache {
public:
    explicit TextureCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // 0 when the id has no picture.
    unsigned texture(const std::string& id);

private:
    std::string assetsDir_;
    std::map<std::string, unsigned> textures_;
};

}  // namespace platform::render
