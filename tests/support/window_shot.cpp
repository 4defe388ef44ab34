/*
 * Runs the game under xvfb-run as a shell command and judges the run by its exit status. What a
 * run prints goes to a text file in the test's directory, where it can be read after a failure. A
 * screenshot makes its way through a PNG in the same directory into plain RGB bytes, which the
 * tests then measure.
 */
#include "window_shot.h"

#include <stb_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

bool canOpenWindows() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

bool canDriveWindows() { return canOpenWindows() && std::system("command -v xdotool >/dev/null 2>&1") == 0; }

std::optional<std::string> playWindow(const std::string& driver, const std::string& dir) {
    const std::string script = std::string(GRIDLINE_TEST_SCRIPTS) + "/../window/" + driver;
    // The -a option lets xvfb-run pick a free display number, so runs at the same time do not
    // collide.
    const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' bash '" + script + "' " + GRIDLINE_BIN + " " +
                                dir + " > " + dir + "/driver.txt 2>&1";
    if (std::system(command.c_str()) == 0) return std::nullopt;
    std::ifstream driverOutput(dir + "/driver.txt");
    std::stringstream text;
    text << driverOutput.rdbuf();
    return text.str();
}

std::optional<Picture> windowShot(const std::string& dir, const std::string& arguments) {
    std::string png = dir + "/shot.png";
    std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(GRIDLINE_BIN) + " --data-dir " +
                          dir + " " + arguments + " --screenshot " + png + " > " + dir + "/out.txt 2>&1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return loadPicture(png);
}

std::optional<Picture> loadPicture(const std::string& pngFile) {
    Picture picture;
    int channels = 0;
    // The final 3 makes stb_image convert to three bytes per pixel whatever the PNG holds;
    // channels receives the PNG's own count and is not used. A 1280x720 picture gives 2,764,800
    // bytes.
    unsigned char* data = stbi_load(pngFile.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!data) return std::nullopt;
    picture.rgb.assign(data, data + size_t(picture.width) * picture.height * 3);
    stbi_image_free(data);
    return picture;
}

std::optional<Picture> windowShotAfterScript(const std::string& dir, const std::string& script) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the game opens it.
    std::ofstream(dir + "/script.txt") << script;
    return windowShot(dir, "--script " + dir + "/script.txt");
}

}  // namespace testing_support
