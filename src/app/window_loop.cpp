#include "app/window_loop.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "app/frame_log.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/openal_output.h"
#include "platform/log.h"
#include "platform/render/display_options.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/ui_renderer.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"

namespace app {

std::optional<int> runWindowed(platform::Engine& engine, const WindowOptions& options) {
    // A controller database in the data directory (the player's) wins over one in the assets.
    std::vector<std::string> controllerDatabases;
    if (options.dataDir) controllerDatabases.push_back(*options.dataDir + "/gamecontrollerdb.txt");
    controllerDatabases.push_back(engine.resources().assetsDir() + "/input/gamecontrollerdb.txt");
    auto window = platform::Window::open("Gridline", 1280, 720, controllerDatabases);
    if (!window) return std::nullopt;
    engine.setPresenting(true);
    // Frames and physics steps do not line up: moving bodies are drawn between two steps.
    engine.setInterpolatesPoses(true);
    platform::render::SceneRenderer world(engine);
    window->setFullscreen(platform::DisplayOptions::fullscreen(engine.prefs()));
    world.setResolutionScale(platform::DisplayOptions::resolutionScale(engine.prefs()));
    double optionsReadAt = 0;
    platform::render::UiRenderer renderer(engine);
    renderer.setTextScale(platform::DisplayOptions::textScale(platform::DisplayOptions::textSize(engine.prefs())));
    if (auto sound = platform::audio::OpenAlOutput::open(engine.resources().assetsDir()))
        engine.service<platform::audio::AudioSystem>().setOutput(std::move(sound));
    // A screenshot run steps in fixed frames so that it shows the same moment every time.
    bool fixedFrames = options.screenshot.has_value();
    double limit = options.seconds.value_or(options.screenshot ? 3.0 : 1e12);
    // The limit is game time, or as long shown while the game stands still (a paused race).
    const double shownLimit = limit - engine.time().time;
    double shown = 0;
    auto last = std::chrono::steady_clock::now();
    int status = 0;
    int screenshots = 0;
    std::optional<FrameLog> frameLog;
    if (options.frameLog) frameLog.emplace(*options.frameLog);
    while (!engine.quitRequested()) {
        if (!window->pumpEvents(engine.input())) break;
        auto now = std::chrono::steady_clock::now();
        double dt = fixedFrames ? engine.frameSeconds()
                                : std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.1);
        last = now;
        engine.frame(dt);
        shown += dt;
        // The keyboard types text only while a field is being edited.
        auto& ui = engine.service<platform::ui::UiSystem>();
        if (auto* field = ui.editingField(); field) {
            auto area = ui.screenRectOf(field->gameObject());
            window->setTextInput(true, area ? area->min : platform::Vec2(0), area ? area->max : platform::Vec2(0));
        } else {
            window->setTextInput(false);
        }

        // F11 switches full screen, and the choice is kept.
        if (engine.input().getKeyDown("F11")) {
            const bool on = !window->fullscreen();
            window->setFullscreen(on);
            platform::DisplayOptions::setFullscreen(engine.prefs(), on);
        }
        // The settings panels change the display choices in the store; they are looked at twice a second.
        if (engine.time().realtimeSinceStartup - optionsReadAt > 0.5) {
            optionsReadAt = engine.time().realtimeSinceStartup;
            world.setResolutionScale(platform::DisplayOptions::resolutionScale(engine.prefs()));
            window->setFullscreen(platform::DisplayOptions::fullscreen(engine.prefs()));
            renderer.setTextScale(platform::DisplayOptions::textScale(platform::DisplayOptions::textSize(engine.prefs())));
        }
        auto size = window->size();
        glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
        if (!world.draw(size)) {
            glClearColor(0.09f, 0.11f, 0.16f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        if (frameLog) frameLog->write(engine, world);
        renderer.draw(size);
        if (options.screenshotDir && engine.input().getKeyDown("F12")) {
            std::string file = *options.screenshotDir + "/screenshot-" + std::to_string(++screenshots) + ".png";
            platform::render::saveScreenshot(file, size);
        }
        if (engine.time().time >= limit || shown >= shownLimit) {
            if (options.screenshot && !platform::render::saveScreenshot(*options.screenshot, size)) status = 1;
            platform::log::info("renderer: " + std::to_string(world.drawCalls()) + " draw calls and " +
                                std::to_string(world.vertices()) + " vertices in the last frame");
            break;
        }
        window->present();
    }
    engine.setPresenting(false);
    engine.setInterpolatesPoses(false);
    return status;
}

}  // namespace app
