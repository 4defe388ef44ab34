// Cost of one car for one fixed step: four wheels plus its share of the world step, for
// 1, 4 and 16 cars circling on a flat triangle-mesh ground. For comparison the same cars
// as Bullet's own ray-cast vehicle on the same ground.
//
// The "car_step" counter is the figure: wall time of one world step divided by the cars.
// Build with the release settings of tools/build.sh (RelWithDebInfo) before reading it.
#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "../tests/physics/test_car.h"

namespace {

using namespace gridline_test;

constexpr float kCruise = 10.0f;        // m/s
constexpr float kSteer = 5.0f;          // degrees: circles of about 30 m radius
// Metres between neighbouring starts. All cars start with the same heading and steer the same way,
// so circles about 60 m across stay some 20 m apart and the cars never meet.
constexpr float kSpacing = 80.0f;

// Fills a square grid row by row, its side being the square root of the car count rounded up. With
// 16 cars the side is 4, so index 5 is column 1, row 1 and lands at x = -20, z = -20.
glm::vec3 gridPosition(int index, int cars, float height) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(cars))));
    return {kSpacing * static_cast<float>(index % side) - 100.0f, height,
            kSpacing * static_cast<float>(index / side) - 100.0f};
}

// speed: the cars' mean speed after the run, to show they were all driving their circles.
void carCounters(benchmark::State& state, int cars, double meanSpeed) {
    state.counters["speed"] = meanSpeed;
    // The invariant rate multiplies the cars by the iterations and divides by the time; the
    // inversion turns that into seconds per car per step. Four cars in a 20 us iteration give 5
    // us. This holds only while one iteration is exactly one world step.
    state.counters["car_step"] =
        benchmark::Counter(static_cast<double>(cars), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void wheelColliderCars(benchmark::State& state, GroundProbe probe) {
    const int count = static_cast<int>(state.range(0));
    World world;
    addFlatGround(world, 400.0f, 40);
    TestCarSetup setup;
    setup.probe = probe;
    std::vector<TestCar> cars;
    for (int i = 0; i < count; ++i)
        cars.push_back(makeTestCar(world, gridPosition(i, count, setup.restHeight()), glm::quat(1, 0, 0, 0), setup));
    const auto drive = [&] {
        for (TestCar& car : cars) {
            car.steer(kSteer);
            // Proportional throttle: 500 for each m/s below the cruise speed, capped at 800 and
            // never negative. At 9 m/s it gives 500, below 8.4 m/s the full 800, and above 10 m/s
            // the car just coasts.
            car.drive(std::clamp((kCruise - car.forwardSpeed()) * 500.0f, 0.0f, 800.0f));
        }
    };
    for (int i = 0; i < 300; ++i) {  // up to speed and circling
        drive();
        world.step(kStep);
    }
    // The control code is timed together with the step, here and in the Bullet variant, so both
    // figures carry it.
    for (auto _ : state) {
        drive();
        world.step(kStep);
    }
    double speed = 0.0;
    for (const TestCar& car : cars) speed += glm::length(car.body->linearVelocity()) / count;
    carCounters(state, count, speed);
}

void BM_WheelColliderRay(benchmark::State& state) { wheelColliderCars(state, GroundProbe::Ray); }
void BM_WheelColliderSphere(benchmark::State& state) { wheelColliderCars(state, GroundProbe::Sphere); }

// Bullet's vehicle: the same chassis, mass, wheel layout, springs and dampers (Bullet
// measures those per kilogram of chassis), a friction slip of 1.
struct BulletWorld {
    // Declaration order matters: the dispatcher points at the configuration and the world at all
    // four, so the world has to be built last and destroyed first.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

// Bullet keeps plain pointers to these parts, so this struct owns them. Members go in reverse
// order, which drops the vehicle before the raycaster and the body it refers to.
struct BulletCar {
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btBoxShape> box;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

void BM_BulletRaycastVehicle(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BulletWorld bullet;
    bullet.world.setGravity(btVector3(0, -kGravity, 0));

    const TriangleMeshShape mesh = flatMesh(400.0f, 40);
    // The index-vertex array below refers to these two vectors without copying them, so they must
    // stay alive and unresized as long as the ground shape is in use.
    std::vector<btScalar> vertices;
    for (const glm::vec3& v : mesh.vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    std::vector<int> indices(mesh.indices.begin(), mesh.indices.end());
    btTriangleIndexVertexArray arrays(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                      static_cast<int>(mesh.vertices.size()), vertices.data(), 3 * sizeof(btScalar));
    btBvhTriangleMeshShape groundShape(&arrays, true);
    // Bullet's vehicle only stands on rigid bodies.
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &groundShape));
    bullet.world.addRigidBody(&ground);

    const TestCarSetup setup;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = setup.suspension.spring / setup.mass;
    tuning.m_suspensionCompression = setup.suspension.damper / setup.mass;
    tuning.m_suspensionDamping = setup.suspension.damper / setup.mass;
    // Bullet takes the travel in centimetres: 0.2 m becomes 20.
    tuning.m_maxSuspensionTravelCm = setup.travel * 100.0f;
    tuning.m_frictionSlip = 1.0f;
    // Far above Bullet's default limit, so that the cap does not cut into the spring force.
    tuning.m_maxSuspensionForce = 1e5f;

    std::vector<BulletCar> cars(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        BulletCar& car = cars[static_cast<std::size_t>(i)];
        car.box = std::make_unique<btBoxShape>(btVector3(setup.chassisHalfExtents.x, setup.chassisHalfExtents.y, setup.chassisHalfExtents.z));
        car.shape = std::make_unique<btCompoundShape>();
        const glm::vec3 com = setup.centerOfMass;
        // A Bullet body's origin is its centre of mass, so the box is shifted the opposite way
        // inside the compound. The start position adds the offset back: with a centre of mass at y
        // = -0.3 and p.y = 1, the body starts at 0.7 and the box at 1.
        car.shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-com.x, -com.y, -com.z)),
                                 car.box.get());
        btVector3 inertia;
        car.box->calculateLocalInertia(setup.mass, inertia);
        const glm::vec3 p = gridPosition(i, count, setup.restHeight());
        btRigidBody::btRigidBodyConstructionInfo info(setup.mass, nullptr, car.shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(p.x + com.x, p.y + com.y, p.z + com.z));
        car.body = std::make_unique<btRigidBody>(info);
        // Keeps Bullet from putting a slow car to sleep, which would drop its work from the
        // timing.
        car.body->setActivationState(DISABLE_DEACTIVATION);
        bullet.world.addRigidBody(car.body.get());

        car.raycaster = std::make_unique<btDefaultVehicleRaycaster>(&bullet.world);
        car.vehicle = std::make_unique<btRaycastVehicle>(tuning, car.body.get(), car.raycaster.get());
        // Axis indices for right, up and forward: x, y, z.
        car.vehicle->setCoordinateSystem(0, 1, 2);
        // With a travel of 0.2 and a target of 0.5 this is 0.1, and the wheel gets a rest length
        // of 0.1 + 0.1 = 0.2.
        const float rest = setup.travel * (1.0f - setup.suspension.targetPosition);
        // Wheels 0 and 1 are the front pair and 2 and 3 the rear; the drive step relies on this
        // order to steer the first two and power the last two.
        for (int w = 0; w < 4; ++w) {
            const float x = (w % 2 == 0 ? 1.0f : -1.0f) * setup.halfTrack;
            const float z = (w < 2 ? 1.0f : -1.0f) * setup.halfWheelbase;
            // Connection points are relative to the centre of mass.
            car.vehicle->addWheel(btVector3(x - com.x, setup.wheelTop - com.y, z - com.z), btVector3(0, -1, 0),
                                  btVector3(-1, 0, 0), rest + setup.travel * 0.5f, setup.radius, tuning, w < 2);
        }
        bullet.world.addAction(car.vehicle.get());
    }
    const auto drive = [&] {
        for (BulletCar& car : cars) {
            const float speed = car.vehicle->getCurrentSpeedKmHour() / 3.6f;
            // The same throttle rule as for the other cars, divided by the wheel radius because
            // Bullet wants a force at the ground rather than a torque.
            const float force = std::clamp((kCruise - speed) * 500.0f, 0.0f, 800.0f) / setup.radius;
            for (int w = 0; w < 2; ++w) car.vehicle->setSteeringValue(glm::radians(kSteer), w);
            for (int w = 2; w < 4; ++w) car.vehicle->applyEngineForce(force, w);
        }
    };
    for (int i = 0; i < 300; ++i) {
        drive();
        // Zero substeps makes Bullet advance by exactly the step passed in, with no accumulator or
        // interpolation, so each call is one physics step.
        bullet.world.stepSimulation(kStep, 0, kStep);
    }
    for (auto _ : state) {
        drive();
        bullet.world.stepSimulation(kStep, 0, kStep);
    }
    double speed = 0.0;
    for (const BulletCar& car : cars) speed += car.body->getLinearVelocity().length() / count;
    carCounters(state, count, speed);

    // The world was declared first and so is destroyed last. The vehicles and bodies have to leave
    // it here, or its destructor would reach bodies already freed.
    for (BulletCar& car : cars) {
        bullet.world.removeAction(car.vehicle.get());
        bullet.world.removeRigidBody(car.body.get());
    }
    bullet.world.removeRigidBody(&ground);
}

}  // namespace

// The argument is the number of cars, read through state.range(0); all three benchmarks use the
// same counts so that their car_step figures can be compared row by row.
BENCHMARK(BM_WheelColliderRay)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BM_WheelColliderSphere)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BM_BulletRaycastVehicle)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK_MAIN();
