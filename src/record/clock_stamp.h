#pragma once
// Clock stamps: a moment of the device's local clock as text, year/month/day/hour/
// minute/second joined by "/" without leading zeros ("2021/3/9/7/4/5").
#include <stdexcept>
#include <string>
#include <string_view>

namespace record {

enum class DateTimeComponents { Year = 0, Month = 1, Day = 2, Hour = 3, Minutes = 4, Seconds = 5 };

// A stored stamp that is not a real moment. It ends the step that read it, before that
// step changed anything; the engine logs it at the step's boundary.
class StampDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Local seconds (see platform::Clock) to stamp text; fractions of a second are dropped.
std::string encodeStamp(double localSeconds);
// Stamp text to local seconds; throws StampDecodeError when the text is not a real moment.
double decodeStamp(std::string_view text);

}  // namespace record
