// Clock stamps as the store holds them: any text either decodes to a moment that encodes
// back to the same moment, or is refused with StampDecodeError; nothing else may happen.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "record/clock_stamp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    double seconds = 0;
    try {
        seconds = record::decodeStamp(text);
    } catch (const record::StampDecodeError&) {
        return 0;
    }
    if (record::decodeStamp(record::encodeStamp(seconds)) != seconds) std::abort();
    return 0;
}
