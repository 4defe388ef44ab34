#pragma once
// A plain test car and test grounds, built from the physics API only. Used by the wheel
// tests and the wheel benchmark.

#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/physics_world.h"

namespace gridline_test {

using namespace platform::physics;

inline constexpr float kStep = 0.01f;       // the game's fixed step, 100 Hz
inline constexpr float kGravity = 9.81f;

struct TestCarSetup {
    float mass = 1200.0f;
    glm::vec3 chassisHalfExtents{0.9f, 0.3f, 2.2f};
    glm::vec3 centerOfMass{0.0f, -0.2f, 0.0f};
    float halfTrack = 0.8f;
    float halfWheelbase = 1.35f;
    float wheelTop = -0.1f;                 // body-local height of the wheel centre, compressed
    float radius = 0.33f;
    float travel = 0.25f;
    SuspensionSpring suspension{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forward = WheelFrictionCurve::defaultForward();
    WheelFrictionCurve sideways = WheelFrictionCurve::defaultSideways();
    GroundProbe probe = GroundProbe::Ray;
    float grip = 1.0f;                      // multiplies both curves' stiffness

    // Height of the body origin above flat ground with the suspension at its target.
    float restHeight() const { return -wheelTop + travel * (1.0f - suspension.targetPosition) + radius; }
};

// Front left, front right, rear left, rear right. The car faces +Z, its right is -X.
struct TestCar {
    RigidBody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};

    void brake(float torque) {
        for (WheelCollider* w : wheels) w->setBrakeTorque(torque);
    }
    void drive(float torquePerRearWheel) {
        wheels[2]->setMotorTorque(torquePerRearWheel);
        wheels[3]->setMotorTorque(torquePerRearWheel);
    }
    void steer(float degrees) {
        wheels[0]->setSteerAngle(degrees);
        wheels[1]->setSteerAngle(degrees);
    }
    glm::vec3 forward() const { return body->rotation() * glm::vec3(0, 0, 1); }
    float forwardSpeed() const { return glm::dot(body->linearVelocity(), forward()); }
};

inline TestCar makeTestCar(World& world, glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0),
                           const TestCarSetup& setup = {}) {
    BodyDesc bd;
    bd.mass = setup.mass;
    bd.position = position;
    bd.rotation = rotation;
    bd.angularDamping = 0.0f;
    // The tests watch the wheels hold the car; a sleeping car would hold trivially.
    bd.sleepingAllowed = false;
    TestCar car;
    car.body = &world.createBody(bd);
    ColliderDesc chassis;
    chassis.shape = BoxShape{setup.chassisHalfExtents};
    world.addCollider(chassis, car.body);
    car.body->setCenterOfMass(setup.centerOfMass);

    const std::array<glm::vec3, 4> corners{glm::vec3(setup.halfTrack, setup.wheelTop, setup.halfWheelbase),
                                           glm::vec3(-setup.halfTrack, setup.wheelTop, setup.halfWheelbase),
                                           glm::vec3(setup.halfTrack, setup.wheelTop, -setup.halfWheelbase),
                                           glm::vec3(-setup.halfTrack, setup.wheelTop, -setup.halfWheelbase)};
    for (std::size_t i = 0; i < 4; ++i) {
        WheelDesc wd;
        wd.localPosition = corners[i];
        wd.radius = setup.radius;
        wd.suspensionDistance = setup.travel;
        wd.suspension = setup.suspension;
        wd.forwardFriction = setup.forward;
        wd.sidewaysFriction = setup.sideways;
        wd.forwardFriction.stiffness *= setup.grip;
        wd.sidewaysFriction.stiffness *= setup.grip;
        wd.probe = setup.probe;
        car.wheels[i] = &world.addWheel(*car.body, wd);
    }
    return car;
}

// A flat square of triangles at height y, tiles x tiles.
inline TriangleMeshShape flatMesh(float halfSize, int tiles, float y = 0.0f) {
    TriangleMeshShape mesh;
    const float cell = 2.0f * halfSize / static_cast<float>(tiles);
    for (int j = 0; j <= tiles; ++j)
        for (int i = 0; i <= tiles; ++i)
            mesh.vertices.emplace_back(-halfSize + cell * static_cast<float>(i), y, -halfSize + cell * static_cast<float>(j));
    const auto index = [tiles](int i, int j) { return static_cast<std::uint32_t>(j * (tiles + 1) + i); };
    for (int j = 0; j < tiles; ++j)
        for (int i = 0; i < tiles; ++i) {
            mesh.indices.insert(mesh.indices.end(), {index(i, j), index(i, j + 1), index(i + 1, j)});
            mesh.indices.insert(mesh.indices.end(), {index(i + 1, j), index(i, j + 1), index(i + 1, j + 1)});
        }
    return mesh;
}

inline Collider& addFlatGround(World& world, float halfSize = 200.0f, int tiles = 40) {
    ColliderDesc ground;
    ground.shape = flatMesh(halfSize, tiles);
    return world.addCollider(ground);
}

// A ramp rising along +Z with the given grade (rise over run), through the origin.
inline glm::quat slopeRotation(float grade) {
    return glm::angleAxis(-std::atan(grade), glm::vec3(1, 0, 0));
}

inline Collider& addSlope(World& world, float grade, float halfSize = 50.0f) {
    ColliderDesc ground;
    ground.shape = flatMesh(halfSize, 10);
    ground.rotation = slopeRotation(grade);
    return world.addCollider(ground);
}

// Steps until the car has settled on its wheels.
inline void settle(World& world, float seconds = 2.0f) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) world.step(kStep);
}

}  // namespace gridline_test
