// Every scene and template the game ships builds without a data error: no unknown
// component type or field, no value of the wrong type, no reference to a missing object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "headless_game.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace {

namespace fs = std::filesystem;

// Gathers the Error lines logged while it lives; lower levels are dropped. The sink holds this
// object's address and the destructor removes it by its id, so keep the object where it was made
// and do not copy it.
class ErrorLines {
public:
    ErrorLines() {
        sink_ = platform::log::addSink([this](platform::log::Level level, std::string_view line) {
            // The line arrives as a view, so it is copied into a string that can be read after the
            // call.
            if (level == platform::log::Level::Error) lines_.emplace_back(line);
        });
    }
    ~ErrorLines() { platform::log::removeSink(sink_); }
    std::string report() const {
        std::string all;
        for (auto& l : lines_) all += "  " + l + "\n";
        return all;
    }
    bool empty() const { return lines_.empty(); }

private:
    int sink_;
    std::vector<std::string> lines_;
};

// The scene names listed in build.json. An unreadable file or a missing "scenes" key gives an
// empty list, which the caller must treat as a failure, or a loop over no scenes would pass.
std::vector<std::string> buildScenes() {
    auto build = platform::readJsonFile(std::string(GRIDLINE_ASSETS_DIR) + "/build.json");
    std::vector<std::string> names;
    if (build && build->contains("scenes"))
        for (auto& n : (*build)["scenes"]) names.push_back(n.get<std::string>());
    return names;
}

TEST(Assets, EveryBuildSceneLoadsWithoutDataErrors) {
    auto scenes = buildScenes();
    ASSERT_FALSE(scenes.empty());
    for (const auto& name : scenes) {
        // Each scene gets a new game, so nothing left by one scene can cause or hide an error in
        // the next.
        testing_support::HeadlessGame game({.boot = false});
        // Made before boot so that it hears the errors of loading, and after the game so that it
        // is destroyed, and its sink removed, while the game still exists.
        ErrorLines errors;
        EXPECT_TRUE(game.engine().boot(name)) << name;
        // Errors logged during the first two frames count as well as those from loading.
        game.frames(2);
        EXPECT_TRUE(errors.empty()) << "scene '" << name << "':\n" << errors.report();
    }
}

TEST(Assets, EveryTemplateBuildsWithoutDataErrors) {
    fs::path root = fs::path(GRIDLINE_ASSETS_DIR) / "resources";
    if (!fs::exists(root)) GTEST_SKIP() << "no resources yet";
    // One game serves every template, unlike the scene test, so each object is destroyed before
    // the next is built.
    testing_support::HeadlessGame game({.boot = false});
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        auto data = platform::readJsonFile(entry.path().string());
        ASSERT_TRUE(data.has_value()) << entry.path();
        // Templates are objects; other resources (sound clips, mixers, records) are checked by their users.
        bool isTemplate = data->is_object() && (data->contains("components") || data->contains("children"));
        if (!isTemplate) continue;
        // Turns a file path into the resource path that instantiate takes: "Gameplay
        // Cars/One.json" under the root becomes "Gameplay Cars\One".
        auto relative = fs::relative(entry.path(), root).replace_extension("").string();
        std::string resourcePath;
        for (char ch : relative) resourcePath += ch == '/' ? '\\' : ch;
        // A new collector for each template, so an error is reported under the template that was
        // being built.
        ErrorLines errors;
        auto* object = game.engine().instantiate(resourcePath);
        EXPECT_NE(object, nullptr) << resourcePath;
        game.frames(1);
        EXPECT_TRUE(errors.empty()) << "template '" << resourcePath << "':\n" << errors.report();
        if (object) game.scene().destroy(*object);
        game.frames(1);
    }
}

}  // namespace

namespace {

// Every sound clip names a sound file that is there, and says its true length.
TEST(Assets, SoundClipsNameTheirFilesAndLengths) {
    fs::path root = fs::path(GRIDLINE_ASSETS_DIR) / "resources";
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        auto data = platform::readJsonFile(entry.path().string());
        // Only JSON with both keys is a clip that can be checked; one with a length but no file
        // has nothing to measure against.
        if (!data || !data->is_object() || !data->contains("length") || !data->contains("file")) continue;
        auto file = fs::path(GRIDLINE_ASSETS_DIR) / (*data)["file"].get<std::string>();
        ASSERT_TRUE(fs::exists(file)) << entry.path() << " names " << file;
        // For other sound formats the check ends with the file being there, as the length below is
        // read from a WAV header.
        if (file.extension() != ".wav") continue;
        // The length from the WAV header: data bytes / (rate * channels * bytes per sample).
        std::ifstream in(file, std::ios::binary);
        // The offsets below fit the plain 44-byte header: channels at 22, sample rate at 24, bits
        // per sample at 34 and data size at 40. A clip with other chunks before its data would be
        // misread, so keep shipped files in this layout.
        char header[44];
        in.read(header, sizeof header);
        // Builds the little-endian number byte by byte. The cast to unsigned char keeps a byte of
        // 0x80 or more from turning negative and spoiling the higher bits.
        auto u32 = [&](int at) { return uint32_t((unsigned char)header[at]) | uint32_t((unsigned char)header[at + 1]) << 8 |
                                        uint32_t((unsigned char)header[at + 2]) << 16 | uint32_t((unsigned char)header[at + 3]) << 24; };
        auto u16 = [&](int at) { return uint32_t((unsigned char)header[at]) | uint32_t((unsigned char)header[at + 1]) << 8; };
        // For example, 88200 data bytes at 44100 Hz, one channel and 16 bits give 88200 / (44100 *
        // 1 * 2) = 1.0 s.
        double seconds = double(u32(40)) / (double(u32(24)) * u16(22) * (u16(34) / 8));
        EXPECT_NEAR((*data)["length"].get<double>(), seconds, 0.01) << entry.path();
    }
}

}  // namespace
