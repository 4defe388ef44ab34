/*
 * Ties the vehicle component classes to the type names that scene data uses, and gives some of
 * them operations that can be called by name. The names are part of the data format: renaming one
 * here breaks the scenes that mention it, and a component class has to be added here before a
 * scene can create it.
 */
#include "vehicle/vehicle_types.h"

#include "vehicle/ai_car_controller.h"
#include "vehicle/ai_route.h"
#include "vehicle/car_effects.h"
#include "vehicle/car_lights.h"
#include "vehicle/car_sounds.h"
#include "vehicle/test_driving/scripted_driver.h"
#include "vehicle/test_driving/test_track.h"
#include "vehicle/trelk_camera.h"
#include "vehicle/trelk_camera_config.h"
#include "vehicle/trelk_car_controller.h"
#include "vehicle/trelk_exhaust.h"
#include "vehicle/trelk_wheel_collider.h"

namespace vehicle {

void registerVehicleTypes(platform::ComponentTypes& types) {
    // ChangingGear takes the gear as its argument: -1 for reverse, otherwise an index counted from
    // 0.
    types.add<Trelk_CarControllerV3>("Trelk_CarControllerV3")
        .op("KillOrStartEngine", &Trelk_CarControllerV3::KillOrStartEngine)
        .op("ChangingGear", &Trelk_CarControllerV3::ChangingGear);
    types.add<CarSounds>("CarSounds");
    types.add<Trelk_WheelCollider>("Trelk_WheelCollider");
    types.add<Trelk_Exhaust>("Trelk_Exhaust");
    types.add<CarEffects>("CarEffects");
    types.add<CarLights>("CarLights");
    types.add<Trelk_CameraConfig>("Trelk_CameraConfig");
    types.add<Trelk_Camera>("Trelk_Camera");
    types.add<Trelk_AIWaypointsContainer>("Trelk_AIWaypointsContainer");
    types.add<Trelk_AIBrakeZone>("Trelk_AIBrakeZone");
    types.add<Trelk_AICarController>("Trelk_AICarController").op("startRace", &Trelk_AICarController::startRace);
    types.add<TestTrack>("TestTrack");
    types.add<ScriptedDriver>("ScriptedDriver");
}

}  // namespace vehicle
