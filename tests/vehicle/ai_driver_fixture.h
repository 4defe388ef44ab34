#pragma once
// A computer-driven race car on flat ground, with a navigation surface, a route of
// waypoints and whatever walls a test puts round it.
#include <string>
#include <vector>

#include "car_fixture.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics_scene/primitive_colliders.h"
#include "platform/transform.h"
#include "vehicle/ai_car_controller.h"
#include "vehicle/ai_route.h"

namespace vehicle_test {

// Where the car stands, facing +Z.
inline const platform::Vec3 kCarAt{0.0f, 0.05f, -900.0f};

class AiDriverTest : public CarTest {
protected:
    void TearDown() override {
        if (sink_) platform::log::removeSink(sink_);
    }

    // The navigation surface: a square of ground `half` m either side of the car.
    void addSurface(float half = 150.0f) {
        auto& floor = game().engine().scene().createObject("Nav Floor");
        auto& surface = floor.addComponent<platform::NavMeshSurface>();
        const platform::Vec3 c(kCarAt.x, 0.0f, kCarAt.z);
        surface.setMesh({c + platform::Vec3(-half, 0, -half), c + platform::Vec3(half, 0, -half), c + platform::Vec3(half, 0, half),
                         c + platform::Vec3(-half, 0, half)},
                        {0, 2, 1, 0, 3, 2});
    }
    // The route: waypoints at these offsets from the car, in order.
    vehicle::Trelk_AIWaypointsContainer& addRoute(const std::vector<platform::Vec3>& offsets) {
        auto& scene = game().engine().scene();
        auto& route = scene.createObject("Route");
        for (size_t i = 0; i < offsets.size(); ++i)
            scene.createObject("Waypoint " + std::to_string(i), &route.transform()).transform().setPosition(kCarAt + offsets[i]);
        auto& container = route.addComponent<vehicle::Trelk_AIWaypointsContainer>();
        container.collectChildren();
        return container;
    }
    // A static block of `size`, its centre at `offset` from the car, turned `yawDegrees`.
    platform::GameObject& addBlock(platform::Vec3 offset, platform::Vec3 size, float yawDegrees = 0.0f) {
        auto& block = game().engine().scene().createObject("Block " + std::to_string(blocks_++));
        block.transform().setPosition(kCarAt + offset);
        block.transform().setRotation(glm::angleAxis(glm::radians(yawDegrees), platform::Vec3(0, 1, 0)));
        auto box = std::make_unique<platform::BoxCollider>();
        box->size = size;
        block.attach(std::move(box));
        return block;
    }
    // A thin wall whose near face is `distance` m from the rays' origin along a ray turned
    // `degrees` to the right of the car's forward direction, square to that ray.
    platform::GameObject& addWallOnRay(float degrees, float distance) {
        const float depth = 0.4f;
        const platform::Vec3 along = glm::angleAxis(glm::radians(degrees), platform::Vec3(0, 1, 0)) * platform::Vec3(0, 0, 1);
        const platform::Vec3 rayOrigin(0.0f, vehicle::Trelk_AICarController::kRayHeight, 0.0f);
        return addBlock(rayOrigin + along * (distance + depth * 0.5f), platform::Vec3(0.6f, 1.0f, depth), degrees);
    }

    // The car, with its computer driver added before it loads.
    vehicle::Trelk_AICarController& placeDriven(const std::string& tag = "Untagged") {
        place({.car = "Gameplay Cars\\Camaro", .tag = tag, .position = kCarAt,
               .beforeLoad = [](platform::GameObject& car) { car.addComponent<vehicle::Trelk_AICarController>(); }});
        driver = car->getComponent<vehicle::Trelk_AICarController>();
        return *driver;
    }

    // Counts the log lines containing `text` from now on.
    void countLog(const std::string& text) {
        if (sink_) platform::log::removeSink(sink_);
        sink_ = platform::log::addSink([this, text](platform::log::Level, std::string_view line) {
            if (line.find(text) != std::string_view::npos) ++logged;
        });
    }

    vehicle::Trelk_AICarController* driver = nullptr;
    int logged = 0;

private:
    int blocks_ = 0;
    int sink_ = 0;
};

}  // namespace vehicle_test
