// Scripts as the headless game runs them: any text is run line by line on one game until
// a line fails; a failure is a message, never a crash or a hang.
#include <cstdint>
#include <string>

#include "headless_game.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing_support::HeadlessGame* game = [] {
        platform::log::setStderrLevel(platform::log::Level(int(platform::log::Level::Error) + 1));
        return new testing_support::HeadlessGame();
    }();
    game->script().runText(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
