// Scene and template data as the loader reads it: any bytes go through the data-file reader
// and, when they are JSON, through the scene builder with every component type of the game
// and their field declarations. A bad file is a logged data error; nothing may crash.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "headless_game.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing_support::HeadlessGame* game = [] {
        platform::log::setStderrLevel(platform::log::Level(int(platform::log::Level::Error) + 1));
        testing_support::HeadlessOptions options;
        options.boot = false;
        return new testing_support::HeadlessGame(options);
    }();
    static const std::string file = game->dataDir() + "/fuzz-" + std::to_string(getpid()) + ".json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    auto json = platform::readJsonFile(file);
    if (!json) return 0;
    platform::SceneBuilder builder(game->engine(), "fuzz");
    if (json->is_object() && json->contains("objects")) builder.buildAll((*json)["objects"], nullptr);
    else builder.build(*json, nullptr);
    builder.resolveReferences();
    for (auto* object : builder.built())
        if (!object->transform().parent()) game->scene().destroy(*object);
    game->frames(1);
    return 0;
}
