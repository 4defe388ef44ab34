/*
 * Sets up a test drive in the engine's scene and returns a session that holds plain pointers into
 * it. The level is made first, since the grid marker and an existing camera are looked up in the
 * scene afterwards. The car is then placed at the marker and its driver is given the level's
 * track. A missing track, marker, car or controller gives a null result, but a missing camera does
 * not.
 */
#include "track/test_drive/track_drive.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "track/race_track.h"
#include "track/test_drive/track_driver.h"
#include "vehicle/trelk_camera.h"
#include "vehicle/trelk_car_controller.h"

namespace track {

std::string levelTemplate(const std::string& level) {
    if (level == "demo") return "Demo Scene\\Demo Gameplay";
    // A level number is one character: "3" gives "Levels\Levels 3", while "9" and "12" fall
    // through and are used as paths.
    if (level.size() == 1 && level[0] >= '1' && level[0] <= '8') return "Levels\\Levels " + level;
    return level;
}

std::unique_ptr<TrackDrive> TrackDrive::start(platform::Engine& engine, const std::string& level, const std::string& carTemplate) {
    auto session = std::make_unique<TrackDrive>();
    const std::string path = levelTemplate(level);
    platform::GameObject* root = engine.instantiate(path, platform::Vec3(0), platform::identityRotation());
    session->track_ = root ? root->getComponent<RaceTrack>() : nullptr;
    if (!session->track_ || session->track_->line().samples.empty()) {
        platform::log::error("track drive: '" + path + "' is no level with a track");
        return nullptr;
    }
    platform::GameObject* grid = engine.scene().findWithTag("Player Pos");
    if (!grid) {
        platform::log::error("track drive: '" + path + "' has no \"Player Pos\"");
        return nullptr;
    }
    vehicle::Trelk_Camera* camera = engine.scene().findComponent<vehicle::Trelk_Camera>();
    if (!camera)
        if (auto* rig = engine.instantiate("TrelkAssets\\Trelk Camera")) camera = rig->getComponent<vehicle::Trelk_Camera>();
    engine.scene().beginBatch();
    platform::GameObject* car = engine.instantiate(carTemplate, grid->transform().position(), grid->transform().rotation());
    if (car) {
        session->driver_ = &car->addComponent<TrackDriver>();
        // Without this the driver's inputStep returns at once and leaves the controller's inputs
        // untouched.
        session->driver_->track = session->track_;
    }
    // Ends the batch before the null check, so a car that could not be made does not leave it
    // open.
    engine.scene().endBatch();
    if (!car) return nullptr;
    session->car_ = car;
    session->controller_ = car->getComponent<vehicle::Trelk_CarControllerV3>();
    if (!session->controller_) {
        platform::log::error("track drive: '" + carTemplate + "' has no Trelk_CarControllerV3");
        return nullptr;
    }
    if (camera) camera->setPlayerCar(car);
    return session;
}

}  // namespace track
