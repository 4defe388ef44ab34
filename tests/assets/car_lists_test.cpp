// Every car lives in several lists (docs/adding-a-car.md): the garage catalogue, the race
// templates, the garage models, the garage places. A car added to some of them only is
// caught here, with what is missing where.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "asset_folder.h"
#include "platform/resources.h"

namespace {

namespace fs = std::filesystem;

// What disagrees between the car lists under `assets`; empty when they agree.
std::vector<std::string> carListProblems(const std::string& assets) {
    // Problems are added in the order of the checks and none of them ends the search, so one call
    // reports everything. The half-added car test compares the whole list, so moving a check or
    // rewording a message means changing its expectation too.
    std::vector<std::string> problems;
    // An unreadable file is reported once and then stands as an empty object, so the value() calls
    // below get their defaults instead of throwing on null.
    auto read = [&](const std::string& relative) -> nlohmann::json {
        auto data = platform::readJsonFile(assets + "/" + relative);
        if (!data) problems.push_back(relative + " cannot be read");
        return data ? *data : nlohmann::json::object();
    };
    auto catalogue = read("garage/cars.json");
    auto cars = catalogue.value("_cars", nlohmann::json::array());
    // The catalogue is the measure for the other lists: their sizes are compared with this count.
    size_t count = cars.size();
    std::string total = " (the catalogue, assets/garage/cars.json, has " + std::to_string(count) + " cars)";

    auto race = read("vehicle/gameplay_cars.json").value("cars", nlohmann::json::array());
    if (race.size() != count)
        problems.push_back("assets/vehicle/gameplay_cars.json lists " + std::to_string(race.size()) + " race templates" + total);
    // Equal counts do not prove that the files exist, so each listed name is also looked up on
    // disk.
    for (auto& name : race)
        if (!fs::exists(assets + "/resources/Gameplay Cars/" + name.get<std::string>() + ".json"))
            problems.push_back("race template \"Gameplay Cars\\" + name.get<std::string>() + "\" has no file");

    // The race picks the player's car from its central object's list, which must be the same.
    if (fs::exists(assets + "/scenes/Gameplay.json")) {
        // Stays null when no component carries the list, which then differs from the array and is
        // reported. If several components carry one, the last is compared.
        nlohmann::json raceList;
        for (auto& object : read("scenes/Gameplay.json").value("objects", nlohmann::json::array()))
            for (auto& component : object.value("components", nlohmann::json::array()))
                if (component.contains("_gameplayCars")) raceList = component["_gameplayCars"];
        // JSON arrays compare element by element, so the same names in another order are a problem
        // too.
        if (raceList != race)
            problems.push_back("the race scene's _gameplayCars (assets/scenes/Gameplay.json) is not the list in "
                               "assets/vehicle/gameplay_cars.json: " + raceList.dump() + " against " + race.dump());
    }

    auto placeList = read("resources/Menu Panels/Garage Car Places.json").value("children", nlohmann::json::array());
    // Counted on the list and not on the set below, where two places with the same name would fall
    // into one.
    if (placeList.size() != count)
        problems.push_back("Garage Car Places.json has " + std::to_string(placeList.size()) + " places" + total);
    std::set<std::string> places;
    for (auto& p : placeList) places.insert(p.value("name", ""));

    // Each entry adds 1 if it is a .json file and 0 if not. A missing folder leaves 0, and the
    // exists check is needed because directory_iterator throws on a folder that is not there.
    size_t models = 0;
    if (fs::exists(assets + "/resources/Main Menu Cars"))
        for (auto& entry : fs::directory_iterator(assets + "/resources/Main Menu Cars")) models += entry.path().extension() == ".json";
    if (models != count)
        problems.push_back("resources/Main Menu Cars holds " + std::to_string(models) + " garage models" + total);

    // Maps each garage place to the first car that claimed it.
    std::map<std::string, std::string> placeOwner;
    for (auto& car : cars) {
        // The defaults keep a half-filled entry from throwing: a car with no name is reported as
        // "?", and a missing model or place is looked up as an empty name.
        std::string name = car.value("_carName", "?");
        std::string model = car.value("_carObjectReferenceName", "");
        std::string place = car.value("_carObjectInstatitationPositionReference", "");
        if (!fs::exists(assets + "/resources/Main Menu Cars/" + model + ".json"))
            problems.push_back(name + ": garage model \"Main Menu Cars\\" + model + "\" has no file");
        if (!places.count(place)) problems.push_back(name + ": garage place \"" + place + "\" is not in Garage Car Places.json");
        // emplace leaves an existing entry alone and returns it, so `it` names the earlier car.
        // With One and Two both on "Car Place 0", the message reads "Two and One share".
        if (auto [it, fresh] = placeOwner.emplace(place, name); !fresh)
            problems.push_back(name + " and " + it->second + " share the garage place \"" + place + "\"");
    }

    auto profile = read("menu/profile.json");
    // The key is optional: only a number that is present and differs from the catalogue is a
    // problem.
    if (profile.contains("_tcars") && profile["_tcars"] != int(count))
        problems.push_back("assets/menu/profile.json sets \"_tcars\" to " + profile["_tcars"].dump() + total +
                           "; leave it out and the profile counts the catalogue");
    return problems;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (auto& l : lines) all += "  " + l + "\n";
    return all;
}

// Runs the check on the real assets; the printed list tells whoever added a car what is still to
// do.
TEST(CarLists, TheShippedCarListsAgree) {
    auto problems = carListProblems(GRIDLINE_ASSETS_DIR);
    EXPECT_TRUE(problems.empty()) << "a car is half added (see docs/adding-a-car.md):\n" << joined(problems);
}

// Builds a small asset folder with known gaps and expects exactly the messages for those gaps,
// which shows that carListProblems finds them and adds no others.
TEST(CarLists, AHalfAddedCarIsNamedWithWhatItLacks) {
    // Two cars in the catalogue; the second got no race template, no model and a place
    // already taken.
    testing_support::AssetFolder assets;
    assets.write("garage/cars.json", R"({"_cars": [
        {"_carName": "One", "_carObjectReferenceName": "One", "_carObjectInstatitationPositionReference": "Car Place 0"},
        {"_carName": "Two", "_carObjectReferenceName": "Two", "_carObjectInstatitationPositionReference": "Car Place 0"}]})");
    assets.write("vehicle/gameplay_cars.json", R"({"cars": ["One"]})");
    // Empty objects are enough here, because the race templates and garage models are only checked
    // for being there.
    assets.write("resources/Gameplay Cars/One.json", "{}");
    assets.write("resources/Main Menu Cars/One.json", "{}");
    // Two places for two cars, so the count agrees and only the shared place is reported.
    assets.write("resources/Menu Panels/Garage Car Places.json", R"({"children": [{"name": "Car Place 0"}, {"name": "Car Place 1"}]})");
    assets.write("menu/profile.json", R"({"_tcars": 1})");
    // The scene lists both cars but the template list only One, so these two lists disagree even
    // though the scene matches the catalogue.
    assets.write("scenes/Gameplay.json", R"({"objects": [{"name": "Gamemanager", "components": [
        {"type": "Gamemanager", "_gameplayCars": ["One", "Two"]}]}]})");
    auto problems = carListProblems(assets.path());
    // In the order of the checks: list sizes first, then the problems of each car, and the profile
    // last.
    const std::vector<std::string> expected{
        "assets/vehicle/gameplay_cars.json lists 1 race templates (the catalogue, assets/garage/cars.json, has 2 cars)",
        "the race scene's _gameplayCars (assets/scenes/Gameplay.json) is not the list in assets/vehicle/gameplay_cars.json: "
        "[\"One\",\"Two\"] against [\"One\"]",
        "resources/Main Menu Cars holds 1 garage models (the catalogue, assets/garage/cars.json, has 2 cars)",
        "Two: garage model \"Main Menu Cars\\Two\" has no file",
        "Two and One share the garage place \"Car Place 0\"",
        "assets/menu/profile.json sets \"_tcars\" to 1 (the catalogue, assets/garage/cars.json, has 2 cars); leave it "
        "out and the profile counts the catalogue",
    };
    EXPECT_EQ(problems, expected);
}

// Browsing the garage shows the class of each car in its shape.
TEST(CarLists, EveryGarageModelWearsTheBodyOfItsClass) {
    // A and S share one body, so moving a car between those two classes needs no other mesh, while
    // any other change of class does.
    const std::map<std::string, std::string> bodyOfClass{
        {"D", "Cars/Hatch Body"}, {"C", "Cars/Saloon Body"}, {"B", "Cars/Coupe Body"}, {"A", "Cars/Super Body"}, {"S", "Cars/Super Body"}};
    auto catalogue = platform::readJsonFile(std::string(GRIDLINE_ASSETS_DIR) + "/garage/cars.json");
    ASSERT_TRUE(catalogue);
    for (auto& car : (*catalogue)["_cars"]) {
        std::string name = car["_carName"], cls = car["_carClass"];
        SCOPED_TRACE(name);
        // Stops here for an unknown class, since at() below would throw without saying which class
        // has no body.
        ASSERT_TRUE(bodyOfClass.count(cls)) << "class " << cls << " has no body";
        auto model = platform::readJsonFile(std::string(GRIDLINE_ASSETS_DIR) + "/resources/Main Menu Cars/" +
                                            car["_carObjectReferenceName"].get<std::string>() + ".json");
        ASSERT_TRUE(model);
        // Stays empty when no child tagged "Car Body" has a MeshRenderer, so a model without a
        // body fails the comparison.
        std::string mesh;
        for (auto& child : (*model)["children"])
            if (child.value("tag", "") == "Car Body")
                for (auto& c : child["components"])
                    if (c.value("type", "") == "MeshRenderer") mesh = c.value("mesh", "");
        EXPECT_EQ(mesh, bodyOfClass.at(cls));
    }
}

}  // namespace
