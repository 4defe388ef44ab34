// The text forms of preference values, as the prefs command and scripts read them: a text
// that parses as a float is printed back to a text that parses to the same bits, and an
// int parses back from its own decimal form.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/prefs/pref_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto value = platform::parsePrefInt(text)) {
        if (platform::parsePrefInt(std::to_string(*value)) != value) std::abort();
    }
    if (auto value = platform::parsePrefFloat(text)) {
        auto again = platform::parsePrefFloat(platform::formatPrefFloat(*value));
        if (!again || std::memcmp(&*again, &*value, sizeof(float)) != 0) std::abort();
    }
    platform::prefKindFromName(text);
    return 0;
}
