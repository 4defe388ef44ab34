#pragma once
// Saves what the window shows as a PNG file.
#include <string>

#include "platform/math.h"

namespace platform::render {

bool saveScreenshot(const std::string& pngFile, Vec2 screenSize);

}  // namespace platform::render
