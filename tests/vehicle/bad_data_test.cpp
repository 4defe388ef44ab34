// Damaged settings, a car template with a wheel missing, and a car parked on a slope.
#include "car_fixture.h"

#include "asset_folder.h"
#include "platform/log.h"
#include "platform/physics_scene/mesh_collider.h"

namespace {

using namespace vehicle_test;
using vehicle::Trelk_Settings;

// One good entry sits among four bad ones, which shows that a bad field does not spoil the rest:
// maxAngularVelocity 9 is taken while its neighbours keep their defaults.
TEST(VehicleSettings, WrongValuesAreLoggedAndLeaveTheDefaults) {
    std::vector<std::string> lines;
    // The sink appends to the local vector by reference, so it has to be removed before that
    // vector goes out of scope. Its short life also limits the collected lines to those logged
    // during the parse.
    int sink = platform::log::addSink([&](platform::log::Level, std::string_view line) { lines.emplace_back(line); });
    auto settings = Trelk_Settings::fromJson(nlohmann::json::parse(R"({
        "fixedTimeStep": 0, "controllerType": "Joystick", "useAutomaticGear": "yes", "maxAngularVelocity": 9,
        "wheelSize": 3})"), "Trelk_Settings.json");
    platform::log::removeSink(sink);
    EXPECT_FLOAT_EQ(settings.fixedTimeStep, 0.01f) << "a step of 0 would stop the physics";
    EXPECT_EQ(settings.controllerType, Trelk_Settings::ControllerType::Custom);
    EXPECT_TRUE(settings.useAutomaticGear);
    EXPECT_FLOAT_EQ(settings.maxAngularVelocity, 9.0f) << "what is right is taken";
    // Matches any part of a line, so the checks on the wrong values pin the field's name and leave
    // the wording of the message free.
    auto said = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(said("fixedTimeStep"));
    EXPECT_TRUE(said("controllerType"));
    EXPECT_TRUE(said("useAutomaticGear"));
    EXPECT_TRUE(said("unknown field 'wheelSize'"));
}

class OwnAssets : public ::testing::Test {
protected:
    // Called by the tests rather than from SetUp, so that a test can write its own files into the
    // folder before a game exists. Until then game is null.
    void boot() {
        game = std::make_unique<testing_support::HeadlessGame>(
            testing_support::HeadlessOptions{.boot = false, .assetsDir = assets.path()});
    }
    // Declared before game and therefore destroyed after it, so the folder outlives the game that
    // was given its path.
    testing_support::AssetFolder assets;
    std::unique_ptr<testing_support::HeadlessGame> game;
};

// Instance comes before the log check, so a message logged on first access to the settings counts
// too.
TEST_F(OwnAssets, WithoutTheSettingsFileCarsUseTheBuiltInSettings) {
    boot();
    auto& settings = Trelk_Settings::Instance(game->engine());
    EXPECT_TRUE(game->logContains("vehicle/Trelk_Settings.json is missing"));
    EXPECT_FLOAT_EQ(settings.fixedTimeStep, 0.01f);
    EXPECT_EQ(settings.controllerType, Trelk_Settings::ControllerType::Custom);
}

TEST_F(OwnAssets, ACarWithAWheelMissingSaysSoAndStandsStill) {
    // The two rear corners fail in different ways: RL exists but carries a plain WheelCollider
    // without the Trelk part, while RR is named by the controller and has no child at all.
    assets.write("resources/Cars/Three Wheels.json", R"({"name": "Three Wheels",
        "components": [{"type": "Rigidbody", "mass": 1000},
          {"type": "Trelk_CarControllerV3", "FrontLeftWheelCollider": "FL", "FrontRightWheelCollider": "FR",
           "RearLeftWheelCollider": "RL", "RearRightWheelCollider": "RR"},
          {"type": "BoxCollider", "size": [1.6, 0.5, 4]}],
        "children": [
          {"name": "FL", "position": [-0.8, 0, 1.3], "components": [{"type": "WheelCollider"}, {"type": "Trelk_WheelCollider"}]},
          {"name": "FR", "position": [0.8, 0, 1.3], "components": [{"type": "WheelCollider"}, {"type": "Trelk_WheelCollider"}]},
          {"name": "RL", "position": [-0.8, 0, -1.3], "components": [{"type": "WheelCollider"}]}]})");
    boot();
    auto* car = game->engine().instantiate("Cars\\Three Wheels", {0, 2, 0}, platform::identityRotation());
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(game->logContains("no object named 'RR'"));
    EXPECT_TRUE(game->logContains("lacks one of its four wheels"));
    auto* c = car->getComponent<vehicle::Trelk_CarControllerV3>();
    c->gasInput = 1.0f;
    game->advance(2.0);  // it falls (no ground here) and nothing breaks
    // The car is falling by now, so an exact 0 means the controller has not written its speed, not
    // that the body is at rest.
    EXPECT_EQ(c->speed, 0.0f) << "its steps do not run";
}

// The two headings put the slope under the car both ways round, so a brake that holds in one
// direction alone would fail.
TEST_F(CarTest, ParkedWithTheHandbrakeOnATenPercentSlopeItDoesNotCreep) {
    for (float facing : {0.0f, 180.0f}) {
        game_.reset();
        // A plate rising along +Z at 10 %.
        auto& slope = game().scene().createObject("Slope");
        // A positive turn about +X would lower the +Z end, hence the minus sign. The angle,
        // atan(0.1), is about 5.7 degrees.
        slope.transform().setRotation(glm::angleAxis(-std::atan(0.1f), platform::Vec3(1, 0, 0)));
        auto mesh = std::make_unique<platform::MeshCollider>();
        mesh->vertices = {-50, 0, -50, 50, 0, -50, 50, 0, 50, -50, 0, 50};
        // Both triangles are wound to face up: for the first, the edges (100, 0, 100) x (100, 0,
        // 0) give (0, 10000, 0), which is +Y.
        mesh->triangles = {0, 2, 1, 0, 3, 2};
        slope.attach(std::move(mesh));
        auto* carObject = game().engine().instantiate("TrelkAssets\\Default Car", {0, 0.1f, 0},
                                                      glm::angleAxis(glm::radians(facing), platform::Vec3(0, 1, 0)));
        auto* c = carObject->getComponent<vehicle::Trelk_CarControllerV3>();
        c->handbrakeInput = 1.0f;
        // The car starts slightly above the plate; these steps let it land and settle before its
        // position is taken as the reference.
        step(300);
        const platform::Vec3 parked = carObject->transform().position();
        step(1000);
        EXPECT_LT(glm::length(carObject->transform().position() - parked), 0.01f) << "facing " << facing << ": 10 s later";
        // The counter-check: without it, a plate too flat or too sticky to roll on would pass the
        // first half as well.
        c->handbrakeInput = 0.0f;
        step(300);
        EXPECT_GT(glm::length(carObject->transform().position() - parked), 0.5f) << "released, it rolls";
    }
}

}  // namespace
