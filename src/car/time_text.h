#pragma once
// The race's time text, "MM:SS:HH": minutes (two digits or more), seconds and hundredths.
// The reading is taken to the nearest hundredth first and then split, so the seconds are
// the whole seconds of that reading and the hundredths always run 00..99: 83.6 s reads
// 01:23:60, 59.6 s 00:59:60, 0.5 s 00:00:50, 83.47 s 01:23:47.
#include <string>

namespace car {

std::string timeText(float seconds);

}  // namespace car
