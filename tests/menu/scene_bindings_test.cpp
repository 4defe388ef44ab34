// Bindings resolve only when their event happens, so a misspelt target or operation would
// show only when the player presses that button. Every binding of the menu scene's data
// (the garage's templates included) is checked here against the loaded scene, and every
// handler of the menu shell is bound by some widget.
#include <nlohmann/json.hpp>

#include <set>

#include "menu_game.h"
#include "platform/component_types.h"
#include "platform/ui/binding.h"

namespace {

using menu_test::MenuTest;
using nlohmann::json;

struct DataBinding {
    std::string source;  // the widget's object
    json binding;
};

class SceneBindings : public MenuTest {
protected:
    // Every "onClick" and "onValueChanged" binding in the scene's data and its templates.
    std::vector<DataBinding> dataBindings() {
        std::vector<DataBinding> out;
        walk(*engine().resources().loadScene("Main Menu"), out);
        return out;
    }

private:
    void walk(const json& node, std::vector<DataBinding>& out) {
        if (node.is_array()) {
            for (auto& n : node) walk(n, out);
            return;
        }
        if (!node.is_object()) return;
        if (node.contains("template")) {
            if (auto* t = engine().resources().load(node["template"].get<std::string>())) walk(*t, out);
        }
        if (node.contains("components") && node.contains("name"))
            for (auto& c : node["components"])
                for (const char* event : {"onClick", "onValueChanged"})
                    if (c.contains(event))
                        for (auto& b : c[event]) out.push_back({node["name"].get<std::string>(), b});
        for (const char* key : {"objects", "children"})
            if (node.contains(key)) walk(node[key], out);
    }
};

TEST_F(SceneBindings, EveryBindingNamesAnObjectComponentAndOperationThatExist) {
    open();
    auto bindings = dataBindings();
    ASSERT_GT(bindings.size(), 100u);
    for (auto& [sourceName, b] : bindings) {
        SCOPED_TRACE(sourceName + ": " + b.dump());
        auto* source = engine().scene().findIncludingInactive(sourceName);
        ASSERT_NE(source, nullptr);
        auto* target = platform::ui::findBindingTarget(*source, b.value("target", ""));
        ASSERT_NE(target, nullptr);
        if (b.contains("setActive")) continue;
        const platform::Component* component = nullptr;
        for (auto& c : target->components())
            if (c->type() && c->type()->name == b.value("component", "")) component = c.get();
        ASSERT_NE(component, nullptr);
        EXPECT_NE(component->type()->operation(b.value("operation", "")), nullptr);
    }
}

TEST_F(SceneBindings, EveryHandlerOfTheMenuShellIsBound) {
    open();
    std::set<std::string> bound;
    for (auto& [source, b] : dataBindings())
        if (b.value("component", "") == "MainMenuManager") bound.insert(b.value("operation", ""));
    // Delayed calls by name: the splash tap's, and the paint video button's label coming back.
    const std::set<std::string> calledByCode = {"DisableSplashWindows", "restorePaintVideoLabel"};
    for (auto& [operation, call] : engine().types().byName("MainMenuManager")->operations)
        if (!calledByCode.count(operation)) EXPECT_TRUE(bound.count(operation)) << operation << " has no widget";
}

}  // namespace
