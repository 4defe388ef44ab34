// Colour texts: any text decodes (to magenta when it is not a colour), and a decoded
// colour encodes to a text that decodes to the very same colour.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/log.h"
#include "record/color_text.h"

namespace {
bool same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (platform::log::setStderrLevel(platform::log::Level::Error), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::Color color = record::colorDecoder(text);
    platform::Color again = record::colorDecoder(record::colorEncoder(color));
    if (!same(color.r, again.r) || !same(color.g, again.g) || !same(color.b, again.b) || !same(color.a, again.a))
        std::abort();
    return 0;
}
