// Bindings resolve only when their event happens, so a misspelt target or operation would
// show only when the player presses that button. Every binding of the race scene's data
// is checked here against the loaded scene, and every named object the race's code and
// docs rely on exists.
#include <nlohmann/json.hpp>

#include "platform/component_types.h"
#include "platform/ui/binding.h"
#include "race_game.h"

namespace {

using namespace race_test;
using nlohmann::json;

// Walks the scene data depth first and appends one pair for each binding: the name of the object
// that holds it and the binding itself. It adds to `out` without clearing it, so the scene and its
// templates can share one list.
void collect(const json& node, std::vector<std::pair<std::string, json>>& out) {
    if (node.is_array()) {
        for (auto& n : node) collect(n, out);
        return;
    }
    // Text, numbers and null hold no objects, so the walk ends at them.
    if (!node.is_object()) return;
    if (node.contains("components") && node.contains("name"))
        for (auto& c : node["components"])
            for (const char* event : {"onClick", "onValueChanged", "onPointerDown", "onPointerUp"})
                if (c.contains(event))
                    for (auto& b : c[event]) out.emplace_back(node["name"].get<std::string>(), b);
    // Reached even for a node without a name or components: its own bindings are left out, but
    // those of its descendants are still collected.
    for (const char* key : {"objects", "children"})
        if (node.contains(key)) collect(node[key], out);
}

TEST_F(RaceTest, EveryBindingOfTheRaceSceneNamesAnObjectComponentAndOperationThatExist) {
    openLevel(kClassic);
    std::vector<std::pair<std::string, json>> bindings;
    collect(*engine().resources().loadScene("Gameplay"), bindings);
    // The car side's templates the scene places.
    for (const char* path : {"Race UI\\HUD", "Race UI\\Repair Dialog"}) collect(*engine().resources().load(path), bindings);
    // The loop below would pass on an empty list, so a change in the data's layout that makes
    // collect miss the bindings has to fail here.
    ASSERT_GT(bindings.size(), 15u);
    for (auto& [sourceName, b] : bindings) {
        SCOPED_TRACE(sourceName + ": " + b.dump());
        auto* source = game->scene().findIncludingInactive(sourceName);
        // The target is looked up starting from its source, so the source must exist first.
        // Inactive objects count, since dialogs stay hidden until they are needed. A failed ASSERT
        // ends the test, so later bindings go unchecked until this one is right.
        ASSERT_NE(source, nullptr);
        auto* target = platform::ui::findBindingTarget(*source, b.value("target", ""));
        ASSERT_NE(target, nullptr);
        // Switching an object on or off needs only the target; such a binding is done once that is
        // found.
        if (b.contains("setActive")) continue;
        auto* type = engine().types().byName(b.value("component", ""));
        ASSERT_NE(type, nullptr);
        EXPECT_NE(type->operation(b.value("operation", "")), nullptr);
        bool found = false;
        // It is not enough that the type knows the operation: the target itself must carry a
        // component of that type. The types are compared for identity.
        for (auto& c : target->components()) found = found || c->type() == type;
        EXPECT_TRUE(found) << "the target carries the component";
    }
}

TEST_F(RaceTest, TheNamedObjectsOfTheRaceSceneExist) {
    openLevel(kClassic);
    // The names docs/race.md lists for scripts, tests and the car side's widgets.
    for (const char* name :
         {"Gamemanager", "Chase Camera", "Motion Blur", "Intro Camera", "Distance Sign", "Distance Sign Canvas", "Distance Text",
          "Nos Manager", "HUD", "Position Text", "Lap Count Text", "Wrong Way", "Control Select Panel", "Buttons Choice Button",
          "Race Notices", "Medal Panel", "Gold Medal Text", "Silver Medal Text", "Bronze Medal Text",
          "Elimination Notice", "Elimination Text", "Elimination Tag", "Tap Canvas", "Tap To Start Button", "Intro Overlay",
          "Count Three", "Count Two", "Count One", "Count Go", "Pause Holder", "Pause Dialog", "Music Slider", "Sound Slider",
          "High Quality Toggle", "Low Quality Toggle", "Blur Toggle", "Resume Button", "Pause Restart Button", "Result Holder",
          "Result Dialog", "Result Position Text", "Result Suffix Text", "Result Three Stars", "Result Two Stars",
          "Result One Star", "Result Gold Text", "Result Best Lap Text", "Next Button", "Result Restart Button",
          "Repair Dialog", "Race Repair Next Button", "Race Loading Screen"})
        EXPECT_NE(game->scene().findIncludingInactive(name), nullptr) << name;
    // Several objects may share a tag, so one holder is enough.
    for (const char* tag : {"Gamemanager", "Dash Board", "Intro Camera", "Trelk Camera", "MainCamera",
                            "Demo Button", "Demo Nos", "Track Manager", "Player Pos", "Enemy Pos", "CamPos"})
        EXPECT_FALSE(game->scene().findAllWithTag(tag).empty()) << tag;
}

}  // namespace
