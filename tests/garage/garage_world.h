/*
 * Writes a small project to disk from a list of TestCar records, runs a headless game on it and
 * gives tests typed access to the components on the menu object. Construction writes the assets,
 * creates the game unbooted, lets the test edit the saved prefs, and only then registers the fake
 * menu and boots. The garage reaches the fake through its menu interfaces, and tests read or
 * preset the fake's public fields. Restarting or changing scene replaces these objects, so
 * pointers and references taken earlier must be fetched again.
 */
#pragma once
// A garage on its own: the real garage template, car places and the garage's entries for
// "Main UI System", with a small catalogue chosen for the cases under test, and a stand-in
// for the menu (it records the sounds played and the windows asked for). The garage and
// repair tests share it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "asset_folder.h"
#include "damage/demage_handler.h"
#include "garage/inapp_purchases.h"
#include "garage/shop_manager.h"
#include "headless_game.h"
#include "menu/menu_links.h"
#include "platform/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_actions.h"

namespace garage_test {

using nlohmann::json;

// What the garage calls on the menu, recorded.
class FakeMenu : public platform::Component, public MenuShell, public InterfaceSound, public CalendarCars {
public:
    void OnOpenShop() override { ++shopOpened; }
    // Counts as a shop opening too, so shopOpened covers both ways of asking, while shortOf keeps
    // the missing currency.
    void OnOpenShopShortOf(ShortOf currency) override {
        ++shopOpened;
        shortOf.push_back(currency);
    }
    void OnSevenDayReward() override { ++calendarOpened; }
    size_t specialStackCount() const override { return openPanels; }
    bool specialPanelStatus() const override { return openPanels > 0; }
    void addSpecialStackEvent(std::function<void()> callback) override { closeEvents.push_back(std::move(callback)); }
    void OnPlayInterfaceSound(InterfaceClips clip) override { clips.push_back(clip); }
    // Succeeds only for the preset car and only while it is not owned. It stores the ownership
    // itself, so a second call for the same car returns false.
    bool unlockSpecialRewards(int car) override {
        auto key = "CarP#" + std::to_string(car);
        if (car != todaysCalendarCar || engine().prefs().getInt(key, 0) != 0) return false;
        engine().prefs().setInt(key, 1);
        return true;
    }
    // While todaysCalendarCar is at its default of -1, every real car index gives 0.
    int calendarDayOf(int car) const override { return car == todaysCalendarCar ? 7 : 0; }
    // Closing a special panel runs the callbacks registered since, once.
    void closePanel() {
        if (openPanels > 0) --openPanels;
        // The list is moved out first, so a callback that registers another one does not change
        // the vector being walked. The new one waits for the next close.
        auto events = std::move(closeEvents);
        // A moved-from vector is valid but its content is unspecified, so it is emptied
        // explicitly.
        closeEvents.clear();
        for (auto& e : events) e();
    }

    std::vector<InterfaceClips> clips;
    int shopOpened = 0;
    std::vector<ShortOf> shortOf;
    int calendarOpened = 0;
    // Set directly by tests or raised by openPanel. Any value above 0 makes the garage believe a
    // special panel is open.
    size_t openPanels = 0;
    // -1 matches no car index, so no calendar car can be won until a test sets this.
    int todaysCalendarCar = -1;
    std::vector<std::function<void()>> closeEvents;
};

// Reads a shipped asset as text. A file that cannot be opened gives an empty string, so a wrong
// path shows up only where the text is used.
inline std::string readAsset(const std::string& relative) {
    std::ifstream in(std::string(GRIDLINE_ASSETS_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One catalogue entry. The defaults describe a car with no price that is not a calendar prize, so
// test cars name only what differs.
struct TestCar {
    std::string name, carClass;
    int gold = 0, diamonds = 0;
    bool calendar = false;
    // The first value of each pair is the starting one, the second the fully upgraded one. nos
    // goes down, from 10 to 6, because it is written to the catalogue as a consumption.
    float speed = 200, speedMax = 240, torque = 300, torqueMax = 340, grip = 0.5f, gripMax = 0.6f, nos = 10, nosMax = 6;
    // unit is written as the upgrade cost of all four attributes.
    int unit = 500, lastStepDiamonds = 20, maxAll = 900;
    platform::Color color{0.2f, 0.4f, 0.6f, 1};
};

// Cars picked for the garage's cases: an owned starter with round numbers, a gold car, a
// diamond-only car, a car with both prices, a calendar car, and one with nothing to upgrade
// in top speed.
inline std::vector<TestCar> testCatalogue() {
    // Tests refer to cars by position (CarP#3 is "Both Prices") and expect counts such as "6/6",
    // so reordering, inserting or appending cars breaks them.
    std::vector<TestCar> cars(6);
    cars[0] = {.name = "Starter", .carClass = "D"};
    cars[1] = {.name = "Gold Car", .carClass = "C", .gold = 10000, .color = {0.9f, 0.1f, 0.1f, 1}};
    cars[2] = {.name = "Diamond Car", .carClass = "C", .diamonds = 60};
    cars[3] = {.name = "Both Prices", .carClass = "B", .gold = 5000, .diamonds = 50};
    cars[4] = {.name = "Calendar Car", .carClass = "B", .calendar = true};
    cars[5] = {.name = "Flat Car", .carClass = "A", .gold = 100, .speed = 250, .speedMax = 250};
    return cars;
}

class GarageWorld {
public:
    explicit GarageWorld(std::vector<TestCar> cars = testCatalogue(),
                         std::function<void(platform::Prefs&)> beforeLoad = {}) {
        writeAssets(cars);
        testing_support::HeadlessOptions options;
        // Booting is left to boot(), so beforeLoad can change the prefs before the garage reads
        // them for the first time.
        options.boot = false;
        options.assetsDir = folder_.path();
        game_ = std::make_unique<testing_support::HeadlessGame>(options);
        if (beforeLoad) beforeLoad(game_->prefs());
        boot();
    }
    // Lets a test pass just a lambda and keep the standard cars.
    explicit GarageWorld(std::function<void(platform::Prefs&)> beforeLoad) : GarageWorld(testCatalogue(), std::move(beforeLoad)) {}

    testing_support::HeadlessGame& game() { return *game_; }
    platform::Prefs& prefs() { return game_->prefs(); }
    platform::Engine& engine() { return game_->engine(); }
    // This and the three accessors below look the component up on every call, so they stay valid
    // after a restart or a scene change, unlike a reference kept by the test.
    ShopManager& shop() { return *component<ShopManager>(); }
    DemageHandler& repair() { return *component<DemageHandler>(); }
    InappPurchases& store() { return *component<InappPurchases>(); }
    FakeMenu& menu() { return *component<FakeMenu>(); }

    // Hidden objects are found as well, which tests need in order to check that a widget exists
    // but is not shown.
    platform::GameObject* object(const std::string& name) { return game_->scene().findIncludingInactive(name); }
    bool shown(const std::string& name) {
        auto* o = object(name);
        EXPECT_NE(o, nullptr) << name;
        // A widget under a hidden parent counts as not shown. A missing one also returns false,
        // but the expectation above has failed by then, so a misspelt name cannot pass an
        // EXPECT_FALSE.
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& name) { return game_->text(name); }
    float scaleX(const std::string& name) {
        auto* o = object(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->transform().localScale().x : -1;
    }
    // The body colour of the model on display.
    platform::Color bodyColor() {
        auto* body = game_->scene().findWithTag("Car Body");
        EXPECT_NE(body, nullptr);
        return body ? body->getComponent<platform::MeshRenderer>()->material().color : platform::Color{};
    }
    // Shows a special panel as the menu does when its garage button is pressed.
    void openPanel(const std::string& name) {
        object(name)->setActive(true);
        // The fake menu has no panel stack of its own, so the count is raised by hand. closePanel
        // lowers it but leaves the panel object active.
        ++menu().openPanels;
    }
    // Returns the recorded sounds and leaves the list empty, so each call gives those played since
    // the last one.
    std::vector<InterfaceClips> takeClips() { return std::exchange(menu().clips, {}); }

    // Closes the game and opens the garage again on the same store and clock.
    void restart() {
        game_->restart();
        boot();
    }
    // Replaces the garage with an empty scene (the race, as far as the garage knows).
    void leave() {
        engine().scenes().loadScene("Elsewhere");
        // Gives the requested scene time to take over before the test goes on.
        game_->frames(2);
    }
    void comeBack() {
        engine().scenes().loadScene("Garage Test");
        game_->frames(2);
    }

private:
    template <class T>
    T* component() {
        auto* menuObject = game_->scene().find("Main UI System");
        EXPECT_NE(menuObject, nullptr);
        T* c = menuObject ? menuObject->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr);
        return c;
    }

    void boot() {
        // boot runs again after a restart, so the type is added only if the engine does not know
        // it yet. It must be known before the scene that names it loads.
        if (!engine().types().byName("FakeMenu")) engine().types().add<FakeMenu>("FakeMenu");
        // ASSERT_TRUE needs a void function and could not stand in the constructor. On failure it
        // leaves only boot(), and the test body still runs.
        ASSERT_TRUE(engine().boot("Garage Test"));
        game_->frames(1);
    }

    void writeAssets(const std::vector<TestCar>& cars) {
        folder_.write("build.json", R"({"scenes": ["Garage Test", "Elsewhere"], "fixedStep": 0.01})");
        folder_.write("scenes/Elsewhere.json", R"({"objects": [{"name": "Somewhere Else"}]})");
        // The panel, the car places and the paints are copies of the shipped files, so tests
        // follow changes to the real assets. Only the cars and the scenes are made up here.
        folder_.write("resources/Menu Panels/Garage.json", readAsset("resources/Menu Panels/Garage.json"));
        folder_.write("resources/Menu Panels/Garage Car Places.json", readAsset("resources/Menu Panels/Garage Car Places.json"));
        folder_.write("garage/paints.json", readAsset("garage/paints.json"));

        json catalogue = {{"_maxSpeed", 400}, {"_maxTorque", 1000}, {"_cars", json::array()}};
        for (size_t i = 0; i < cars.size(); ++i) {
            const TestCar& c = cars[i];
            std::string model = "Test Model " + std::to_string(i);
            // The keys are part of the catalogue's format and must keep their spelling, odd ones
            // included. Car i is tied to "Test Model i" and "Car Place i", names that tests use
            // directly.
            catalogue["_cars"].push_back({{"_carIndex", i}, {"_carClass", c.carClass}, {"_carName", c.name},
                                          {"_carCoinPrice", c.gold}, {"_carDiamondPrice", c.diamonds},
                                          {"_dailyPrize", c.calendar}, {"_carTopSpeed", c.speed},
                                          {"_carEngineTorque", c.torque}, {"_tireGrip", c.grip},
                                          {"_nosConsumption", c.nos}, {"_maxTopSpeed", c.speedMax},
                                          {"_maxEngineToque", c.torqueMax}, {"_maxNos", c.nosMax},
                                          {"_maxTireGrip", c.gripMax}, {"_topSpeedUpdateCost", c.unit},
                                          {"_engineTorqueUpdateCost", c.unit}, {"_tireGripUpdateCost", c.unit},
                                          {"_nosUpdateCost", c.unit}, {"_finalUpdateDiamondCost", c.lastStepDiamonds},
                                          {"_allAttributeMaxCost", c.maxAll}, {"_carObjectReferenceName", model},
                                          {"_carObjectInstatitationPositionReference", "Car Place " + std::to_string(i)}});
            json body = {{"name", "Body"}, {"tag", "Car Body"},
                         {"components", {{{"type", "MeshRenderer"}, {"color", {c.color.r, c.color.g, c.color.b, c.color.a}}}}}};
            // The file name equals the model name stored in the catalogue, which is how the garage
            // finds it.
            folder_.write("resources/Main Menu Cars/" + model + ".json", json{{"name", model}, {"children", {body}}}.dump());
        }
        folder_.write("garage/test cars.json", catalogue.dump(2));

        json entries = json::parse(readAsset("garage/main-ui-system-components.json"));
        // A copy of the shipped entry in which only the catalogue path changes, so every other
        // setting is the real one.
        json shopEntry = entries["ShopManager"];
        shopEntry["catalogue"] = "garage/test cars.json";
        auto widget = [](const std::string& name, const std::string& type) {
            // The brace depth matters: nlohmann::json turns a list of pairs that start with a
            // string into an object, and the extra outer pair keeps "components" an array holding
            // one object.
            return json{{"name", name}, {"components", {{{"type", type}}}}};
        };
        json canvas = {{"name", "Menu Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", json::array()}};
        for (auto* name : {"Gold Text", "Diamond Text"}) canvas["children"].push_back(widget(name, "Text"));
        for (auto* name : {"Shop Get Tab", "Shop Vip Tab", "Shop Gift Tab", "Shop Get Page", "Shop Vip Page",
                           "Shop Gift Page", "1st Offer", "2nd Offer"})
            canvas["children"].push_back(widget(name, "Image"));
        canvas["children"].push_back({{"template", "Menu Panels\\Garage"}, {"name", "Garage"}});
        json scene = {{"objects",
                       {{{"name", "Main UI System"},
                         {"components",
                          {{{"type", "FakeMenu"}}, {{"type", "DateHandler"}}, shopEntry, entries["DemageHandler"],
                           entries["InappPurchases"]}}},
                        canvas,
                        {{"template", "Menu Panels\\Garage Car Places"}, {"name", "Garage Car Places"}}}}};
        folder_.write("scenes/Garage Test.json", scene.dump(2));
    }

    // Declared before game_, so the folder is destroyed after the game that reads from it.
    testing_support::AssetFolder folder_;
    std::unique_ptr<testing_support::HeadlessGame> game_;
};

}  // namespace garage_test
