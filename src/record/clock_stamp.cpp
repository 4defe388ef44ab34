/*
 * Turns local seconds into stamp text and back. Encoding rounds down to a whole second and writes
 * the calendar parts; decoding splits at the slashes, reads six whole numbers and checks them as a
 * date before converting. Bad text throws, so a caller never receives a partial result.
 */
#include "record/clock_stamp.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/clock.h"

namespace record {

std::string encodeStamp(double localSeconds) {
    auto t = platform::localDateTimeFrom(std::floor(localSeconds));
    return std::to_string(t.year) + "/" + std::to_string(t.month) + "/" + std::to_string(t.day) + "/" +
           std::to_string(t.hour) + "/" + std::to_string(t.minute) + "/" + std::to_string(int(t.second));
}

double decodeStamp(std::string_view text) {
    int fields[6];
    size_t start = 0;
    for (int i = 0; i < 6; ++i) {
        size_t slash = text.find('/', start);
        // Only the sixth part may end without a slash.
        if (slash == std::string_view::npos && i < 5)
            throw StampDecodeError("clock stamp \"" + std::string(text) + "\" has fewer than six parts");
        auto piece = text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        auto result = std::from_chars(piece.data(), piece.data() + piece.size(), fields[i]);
        // The number must fill its whole part: "7x" and an empty part are refused, while "07"
        // reads as 7.
        if (piece.empty() || result.ec != std::errc() || result.ptr != piece.data() + piece.size())
            throw StampDecodeError("clock stamp \"" + std::string(text) + "\" has a part that is not a number");
        start = slash + 1;
    }
    // Parts after the sixth are ignored.
    if (!platform::isValidDateTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]))
        throw StampDecodeError("clock stamp \"" + std::string(text) + "\" is not a real date and time");
    return platform::localSecondsFrom({fields[0], fields[1], fields[2], fields[3], fields[4], double(fields[5])});
}

}  // namespace record
