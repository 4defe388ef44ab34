/*
 * Caches one stored preference as a flag, where any value but 1 counts as low, and spaces the
 * per-frame rereads half a second apart.
 */
#include "platform/render/render_quality.h"

#include "platform/prefs/prefs.h"

namespace platform {

RenderQuality::RenderQuality(Engine& engine) : engine_(engine) { refresh(); }

void RenderQuality::refresh() {
    high_ = engine_.prefs().getInt(GRAPHICS_QUALITY, 0) == 1;
    readAt_ = engine_.time().realtimeSinceStartup;
}

void RenderQuality::beforeFrame() {
    if (!engine_.presenting()) return;
    if (engine_.time().realtimeSinceStartup - readAt_ < 0.5) return;
    refresh();
}

}  // namespace platform
