#pragma once
// The race's time texts: minutes, seconds and hundredths, "MM:SS:HH".
#include <string>

class GPF {
public:
    // Whole seconds are cut, never rounded, and the hundredths run 00 to 99, so the text
    // never runs ahead of the clock: 83.6 s reads 01:23:60, 59.6 s 00:59:60. Minutes show
    // at least two digits (6000 s reads 100:00:00). A negative time reads as its size.
    static std::string getTimeRepresentationClassic(float seconds);
};
