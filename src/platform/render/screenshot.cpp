/*
 * Copies the back buffer's colours into memory and writes them out as a PNG, so it must run after
 * the frame is drawn and before the buffers are swapped.
 */
#include "platform/render/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <vector>

#include "platform/log.h"

namespace platform::render {

bool saveScreenshot(const std::string& pngFile, Vec2 screenSize) {
    int w = int(screenSize.x), h = int(screenSize.y);
    std::vector<unsigned char> pixels(size_t(w) * h * 3);
    // Rows are packed without padding, to match the buffer and the w * 3 stride below; the default
    // alignment of 4 would overrun at a width such as 5.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL returns the bottom row first, while PNG starts at the top.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(pngFile.c_str(), w, h, 3, pixels.data(), w * 3)) {
        log::error("screenshot: cannot write " + pngFile);
        return false;
    }
    log::info("screenshot: " + pngFile);
    return true;
}

}  // namespace platform::render
