// Track files: any bytes go through the track loader (its field declarations and range
// checks) and, when it accepts them, are sampled into the centre line the track builder
// lays out. A bad file is logged; nothing may crash.
#include <cstdint>
#include <string>

#include "asset_folder.h"
#include "headless_game.h"
#include "platform/log.h"
#include "track/centre_line.h"
#include "track/track_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing_support::AssetFolder* assets = new testing_support::AssetFolder();
    static testing_support::HeadlessGame* game = [] {
        platform::log::setStderrLevel(platform::log::Level(int(platform::log::Level::Error) + 1));
        testing_support::HeadlessOptions options;
        options.boot = false;
        options.assetsDir = assets->path();
        return new testing_support::HeadlessGame(options);
    }();
    assets->write("tracks/fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    track::LoadedTrack loaded = track::loadTrack(game->engine(), "tracks/fuzz.json");
    if (loaded.ok) track::sampleCentreLine(loaded.data);
    return 0;
}
