// Where the data directory is: command line, then environment, then the XDG default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/prefs/data_dir.h"
#include "prefs_fixture.h"

using platform::log::Level;
using prefs_test::LogCapture;
using prefs_test::ScratchDir;
namespace fs = std::filesystem;

namespace {

// Checks how the data directory is picked and made. A table of cases feeds a command line value
// and three environment variables to platform::resolveDataDir, each case in a fresh scratch
// directory, and compares the returned path and the directory on disk with what is expected. The
// variables belong to the whole process, so a guard object saves them before a case changes them
// and restores them when the case ends. Two smaller tests cover the store's file name and a
// directory that cannot be created.
const char* const kVariables[] = {"GRIDLINE_DATA_DIR", "XDG_DATA_HOME", "HOME"};

// Sets the three variables for one case and puts the old values back afterwards.
class Environment {
public:
    Environment() {
        for (const char* name : kVariables) {
            // A null result means unset and is kept as nullopt, which stays apart from a variable
            // set to an empty string, so the restore unsets the one and sets the other.
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~Environment() {
        for (size_t i = 0; i < std::size(kVariables); ++i) assign(kVariables[i], saved_[i]);
    }
    static void assign(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    std::vector<std::optional<std::string>> saved_;
};

}  // namespace

TEST(PrefsDataDir, ChoosesTheFirstGivenPlaceAndCreatesIt) {
    struct Case {
        const char* name;
        std::optional<std::string> commandLine, gridline, xdg, home;
        std::string expected;  // relative to the scratch directory
    };
    const Case cases[] = {
        {"command line wins", "cli/a/b", "env", "/xdg-unused", "home", "cli/a/b"},
        {"then GRIDLINE_DATA_DIR", std::nullopt, "env/x", "/xdg-unused", "home", "env/x"},
        {"an empty variable counts as unset", std::nullopt, "", "@xdg", "home", "xdg/gridline"},
        {"then XDG_DATA_HOME", std::nullopt, std::nullopt, "@xdg", "home", "xdg/gridline"},
        {"a relative XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "relative/xdg", "home",
         "home/.local/share/gridline"},
        {"then HOME", std::nullopt, std::nullopt, std::nullopt, "home", "home/.local/share/gridline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        Environment environment;
        // Relative values are made absolute inside the scratch directory; "@" marks a value
        // that must be absolute to count.
        auto place = [&](const std::optional<std::string>& value) -> std::optional<std::string> {
            // Unset, empty and absolute values go through as they are. "@xdg" turns into the
            // scratch directory's "xdg", below which the expected path has "gridline", while
            // "env/x" is expected back with nothing added.
            if (!value || value->empty() || value->starts_with("/")) return value;
            if (value->starts_with("@")) return scratch.file(value->substr(1));
            if (value->starts_with("relative")) return *value;
            return scratch.file(*value);
        };
        Environment::assign("GRIDLINE_DATA_DIR", place(c.gridline));
        Environment::assign("XDG_DATA_HOME", place(c.xdg));
        Environment::assign("HOME", place(c.home));

        std::string dir = platform::resolveDataDir(place(c.commandLine));
        EXPECT_EQ(fs::path(dir), fs::path(scratch.file(c.expected)));
        EXPECT_TRUE(fs::is_directory(dir));
    }
}

TEST(PrefsDataDir, TheStoreFileLivesInTheDataDir) {
    EXPECT_EQ(fs::path(platform::prefsPath("/data/gridline")), fs::path("/data/gridline/prefs.sqlite"));
}

TEST(PrefsDataDir, ADirectoryThatCannotBeMadeIsLoggedAndStillReturned) {
    ScratchDir scratch;
    // A regular file stands where the parent directory would have to be, so making "file/data"
    // fails whatever rights the user has.
    std::ofstream(scratch.file("file")) << "x";
    std::string wanted = scratch.file("file") + "/data";
    LogCapture log;
    EXPECT_EQ(platform::resolveDataDir(wanted), wanted);
    EXPECT_EQ(log.find(Level::Error, {wanted}).size(), 1u);
}
