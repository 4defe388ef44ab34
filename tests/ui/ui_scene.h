/*
 * Writes scene text to an asset folder, starts a headless game on it and gives tests short ways to
 * reach its objects, widgets and log. boot must come before the other helpers, since they go
 * through the game it creates. A scene's event bindings call Recorder operations by name, and
 * tests read the resulting lines back through calls.
 */
#pragma once
// A headless game on a scene of its own, for widget tests, with a Recorder component
// whose operations note how they were called.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asset_folder.h"
#include "headless_game.h"
#include "platform/fields.h"
#include "platform/ui/ui_system.h"

namespace ui_test {

class Recorder : public platform::Component {
public:
    void OnPlain() { calls.push_back("OnPlain"); }
    void OnInt(int v) { calls.push_back("OnInt " + std::to_string(v)); }
    // to_string writes six decimals, so -35 is noted as "OnFloat -35.000000".
    void OnFloat(float v) { calls.push_back("OnFloat " + std::to_string(v)); }
    void OnText(std::string v) { calls.push_back("OnText " + v); }
    void OnBool(bool v) { calls.push_back(std::string("OnBool ") + (v ? "true" : "false")); }
    // One list for all operations, in call order, which lets a test compare the order of different
    // events.
    std::vector<std::string> calls;
};

class UiScene : public ::testing::Test {
protected:
    // `objects` is the scene's object list, as scene data writes it.
    void boot(const std::string& objects) {
        assets.write("build.json", R"({"scenes": ["A"]})");
        assets.write("scenes/A.json", "{\"objects\": " + objects + "}");
        // The engine is not booted on construction, because the component types have to be
        // registered before the scene that names them loads.
        game = std::make_unique<testing_support::HeadlessGame>(
            testing_support::HeadlessOptions{.boot = false, .assetsDir = assets.path()});
        game->engine().types().add<Recorder>("Recorder")
            .op("OnPlain", &Recorder::OnPlain).op("OnInt", &Recorder::OnInt).op("OnFloat", &Recorder::OnFloat)
            .op("OnText", &Recorder::OnText).op("OnBool", &Recorder::OnBool);
        addTypes(game->engine().types());
        // A failed ASSERT leaves only this function. After a failure in SetUp the test body is
        // skipped, but a test that calls boot itself carries on.
        ASSERT_TRUE(game->engine().boot());
    }

    // A test's own component types, registered before the scene loads.
    virtual void addTypes(platform::ComponentTypes&) {}

    platform::GameObject& object(const std::string& path) {
        // Inactive objects are found too, so tests can examine hidden widgets. A wrong path
        // throws, which fails the test with the path in the message.
        auto* o = game->scene().findIncludingInactive(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& widget(const std::string& path) {
        auto* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error(path + " lacks the widget");
        return *c;
    }
    std::vector<std::string>& calls(const std::string& path) { return widget<Recorder>(path).calls; }
    platform::ui::UiSystem& ui() { return game->engine().service<platform::ui::UiSystem>(); }
    int logCount(const std::string& text) const {
        int n = 0;
        // Counts lines that contain the text, so two matches in one line add 1.
        for (auto& line : game->script().logLines()) n += line.find(text) != std::string::npos;
        return n;
    }

    // Declared before the game so that it is destroyed after it, and the folder outlasts its user.
    testing_support::AssetFolder assets;
    std::unique_ptr<testing_support::HeadlessGame> game;
};

}  // namespace ui_test
