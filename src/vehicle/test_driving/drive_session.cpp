/*
 * Turns a car's name or number into a template path, and sets up a drive with a track, a camera
 * and a scripted car. start() does not call resolveCarTemplate(), so setup.car has to be a
 * template path already. It reuses a track or camera found in the scene and creates the car last,
 * since the car depends on both. A null result means that the track, the car or its controller
 * could not be had.
 */
#include "vehicle/test_driving/drive_session.h"

#include <algorithm>
#include <cctype>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "vehicle/test_driving/scripted_driver.h"
#include "vehicle/test_driving/test_track.h"
#include "vehicle/trelk_camera.h"
#include "vehicle/trelk_car_controller.h"

namespace vehicle {
namespace {

constexpr const char* kCarList = "vehicle/gameplay_cars.json";
constexpr const char* kCarsPath = "Gameplay Cars\\";
constexpr const char* kDefaultCar = "TrelkAssets\\Default Car";
constexpr const char* kCamera = "TrelkAssets\\Trelk Camera";

}  // namespace

std::optional<std::string> resolveCarTemplate(platform::Engine& engine, const std::string& car) {
    if (car == "default") return kDefaultCar;
    std::vector<std::string> names;
    // A list that is missing or has no "cars" array leaves `names` empty: numbers then fail, while
    // "default" and full template paths still work.
    if (const auto* list = engine.resources().loadFile(kCarList); list && list->contains("cars") && (*list)["cars"].is_array())
        for (const auto& n : (*list)["cars"])
            if (n.is_string()) names.push_back(n.get<std::string>());
    // Digits are taken as an index before names are compared, so a listed car whose name is all
    // digits is reached only by its position. The unsigned char parameter matters because
    // isdigit() is undefined for negative values.
    const bool number = !car.empty() && std::all_of(car.begin(), car.end(), [](unsigned char ch) { return std::isdigit(ch); });
    std::string path;
    if (number) {
        // At most three digits go to stoi(), which therefore cannot overflow; a longer number
        // becomes names.size() and fails the range check below.
        const size_t index = car.size() < 4 ? size_t(std::stoi(car)) : names.size();
        if (index >= names.size()) {
            platform::log::error("no car " + car + ": the cars are 0 to " + std::to_string(int(names.size()) - 1));
            return std::nullopt;
        }
        path = kCarsPath + names[index];
    } else if (std::find(names.begin(), names.end(), car) != names.end()) {
        path = kCarsPath + car;
    } else {
        path = car;
    }
    if (!engine.resources().exists(path)) {
        platform::log::error("no car template '" + path + "'");
        return std::nullopt;
    }
    return path;
}

std::unique_ptr<DriveSession> DriveSession::start(platform::Engine& engine, const DriveSetup& setup) {
    auto session = std::unique_ptr<DriveSession>(new DriveSession());
    auto& scene = engine.scene();
    session->track_ = scene.findComponent<TestTrack>();
    if (!session->track_) {
        platform::GameObject* trackObject = engine.instantiate(setup.track);
        session->track_ = trackObject ? trackObject->getComponent<TestTrack>() : nullptr;
        if (!session->track_) {
            platform::log::error("drive: '" + setup.track + "' is not a test track");
            return nullptr;
        }
    }
    // The camera first: the car takes its drift reference from it as it loads.
    Trelk_Camera* camera = scene.findComponent<Trelk_Camera>();
    if (!camera && setup.asPlayer)
        if (auto* rig = engine.instantiate(kCamera)) camera = rig->getComponent<Trelk_Camera>();

    TestTrack& track = *session->track_;
    // The start's forward axis, negated, so a positive startBack puts the car behind the start
    // position.
    const platform::Vec3 back = -(track.startRotation() * platform::Vec3(0, 0, 1)) * setup.startBack;
    // The tag, the driver with its settings and the beforeLoad hook are all applied before
    // endBatch(). The batch is also closed when the car could not be created, ahead of the early
    // return.
    scene.beginBatch();
    platform::GameObject* car = engine.instantiate(setup.car, track.startPosition(setup.lateralOffset) + back + platform::Vec3(0, 0.05f, 0),
                                                   track.startRotation());
    ScriptedDriver* driver = nullptr;
    if (car) {
        // Race car templates are tagged as the player's; the other cars of a session are not.
        car->setTag(setup.asPlayer ? "Player" : "Untagged");
        driver = &car->addComponent<ScriptedDriver>();
        driver->track = &track;
        driver->yawRateLimit = setup.asPlayer ? 0.45f : 7.0f;
        if (setup.beforeLoad) setup.beforeLoad(*car);
    }
    scene.endBatch();
    if (!car) return nullptr;
    session->car_ = car;
    session->driver_ = driver;
    session->controller_ = car->getComponent<Trelk_CarControllerV3>();
    if (!session->controller_) {
        platform::log::error("drive: '" + setup.car + "' has no Trelk_CarControllerV3");
        return nullptr;
    }
    // A car that is not the player's leaves an existing camera alone, and a missing camera does
    // not stop the drive.
    if (camera && setup.asPlayer) camera->setPlayerCar(car);
    return session;
}

}  // namespace vehicle
