#pragma once
// A car's body colour as it is kept in the player's store: red/green/blue/alpha as
// floats joined by "/", e.g. "1/0.5/0/0.5". The empty text means no colour is stored
// and reads as magenta.
#include <string>
#include <string_view>

#include "platform/math.h"

namespace record {

std::string colorEncoder(const platform::Color& color);
// Text not in the encoder's form also reads as magenta, with a log line.
platform::Color colorDecoder(std::string_view text);

}  // namespace record
