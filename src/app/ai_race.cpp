/*
 * Races computer-driven cars on a level and measures how they get on. start() makes the level,
 * collects its grid and check points, places the cars, lets them settle and raises the start
 * signal. From there frame() moves the engine on by one frame and updates the off-road and contact
 * spells, and run() repeats it, passing on the laps timed by the cars' AiRaceEntrant components.
 * lapsReported_ and lockFor_ are indexed like cars_, so that list must stay as start() left it.
 */
#include "app/ai_race.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/ai_race_entrant.h"
#include "app/ai_race_levels.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_scene/collider_component.h"
#include "platform/physics_scene/wheel_collider_component.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "track/race_track.h"
#include "vehicle/ai_car_controller.h"
#include "vehicle/race_start_signal.h"
#include "vehicle/test_driving/drive_session.h"
#include "vehicle/test_driving/test_track.h"
#include "vehicle/trelk_camera.h"
#include "vehicle/trelk_car_controller.h"
#include "vehicle/trelk_wheel_collider.h"

namespace app {

namespace {

constexpr const char* kTestLoop = "Test Tracks\\Test Loop";
constexpr const char* kCameraRig = "TrelkAssets\\Trelk Camera";
// Seconds the cars stand on the grid, held, before the start signal.
constexpr double kSettleSeconds = 1.0;
// Two cars whose last contact is no older than this are still touching.
constexpr double kContactGap = 0.05;

// Follows one car after another with the chase camera: Tab moves on to the next.
class ChaseCycle : public platform::Component {
public:
    vehicle::Trelk_Camera* camera = nullptr;
    std::vector<platform::GameObject*> cars;
    size_t followed = 0;

    void update() override {
        if (!camera || cars.empty() || !engine().input().getKeyDown("Tab")) return;
        followed = (followed + 1) % cars.size();
        camera->setPlayerCar(cars[followed]);
    }
};

struct Slot {
    platform::Vec3 position;
    platform::Quat rotation;
};

// Gives the number after the prefix, or -1 when the rest is empty, holds a non-digit or has more
// than six digits: "Track Point 12" gives 12. The length limit keeps std::stoi from overflowing
// and bounds the table start() sizes by this index.
int trackPointIndex(const std::string& name) {
    static const std::string prefix = "Track Point ";
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return -1;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    return name.size() - prefix.size() > 6 ? -1 : std::stoi(name.substr(prefix.size()));
}

// FNV-1a over the raw bytes. The running hash goes in and comes out so that digest() can chain
// calls; the order of the calls and the exact bits of the values both count.
uint64_t fnv(uint64_t h, const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

// One to three digits name a numbered level, so "7" becomes "Levels\Levels 7"; other unknown text
// is taken as a path. The lookup comes last, so a shorthand whose template does not exist also
// comes back empty.
std::string AiRace::levelPath(platform::Engine& engine, const std::string& level) {
    std::string path;
    if (level == "loop" || level == "test") path = kTestLoop;
    else if (level == "demo") path = "Demo Scene\\Demo Gameplay";
    else if (!level.empty() && level.size() < 4 && std::all_of(level.begin(), level.end(), [](unsigned char c) { return std::isdigit(c); }))
        path = "Levels\\Levels " + level;
    else path = level;
    return engine.resources().exists(path) ? path : std::string();
}

std::unique_ptr<AiRace> AiRace::start(platform::Engine& engine, const AiRaceSetup& setup, std::string& error) {
    auto race = std::unique_ptr<AiRace>(new AiRace(engine));
    race->levelPath_ = levelPath(engine, setup.level);
    if (race->levelPath_.empty()) {
        error = "no level '" + setup.level + "' (1-8, demo, loop or a level template)";
        return nullptr;
    }
    const int carCount = std::clamp(setup.cars, 1, 4);
    // Reseeded before the level is made, so whatever draws from engine.random() from here on, the
    // grid shuffle included, starts from the same state for the same seed.
    engine.random().reseed(setup.seed);
    platform::Scene& scene = engine.scene();

    platform::GameObject* level = engine.instantiate(race->levelPath_);
    if (!level) {
        error = "the level '" + race->levelPath_ + "' could not be made (see the log)";
        return nullptr;
    }

    // The grid: the player's slot first, then the others', as the level lists them.
    std::vector<Slot> grid;
    race->testLoop_ = level->getComponent<vehicle::TestTrack>();
    if (race->testLoop_) {
        addTestLoopRoute(*race->testLoop_);
        // Two rows of two, 8 m apart: i = 0 and 1 give sides -3 and 3 with no setback, i = 2 and 3
        // the same sides 8 m further back, as i / 2 is an integer division.
        for (int i = 0; i < 4; ++i) {
            const float side = (i % 2 == 0 ? -1.0f : 1.0f) * 3.0f;
            const platform::Vec3 back = -(race->testLoop_->startRotation() * platform::Vec3(0, 0, 1)) * (8.0f * float(i / 2));
            grid.push_back({race->testLoop_->startPosition(side) + back + platform::Vec3(0, 0.05f, 0), race->testLoop_->startRotation()});
        }
    } else {
        std::vector<platform::GameObject*> slots = scene.findAllWithTag("Player Pos");
        for (auto* s : scene.findAllWithTag("Enemy Pos")) slots.push_back(s);
        for (auto* s : slots) grid.push_back({s->transform().position() + platform::Vec3(0, 0.05f, 0), s->transform().rotation()});
    }
    if (int(grid.size()) < carCount) {
        error = "the level has " + std::to_string(grid.size()) + " grid slots for " + std::to_string(carCount) + " cars";
        return nullptr;
    }
    // The seed decides who starts where.
    for (int i = carCount - 1; i > 0; --i) std::swap(grid[size_t(i)], grid[size_t(engine.random().range(0, i + 1))]);

    // The check points, in order.
    std::vector<platform::GameObject*> points;
    // Each point goes to the slot of its own number, so the order the scene returns them in does
    // not matter. Growing the list fills gaps with null: points 0, 1 and 3 leave null at 2, which
    // the check below refuses.
    for (auto* cp : scene.findAllWithTag("Check Point")) {
        const int index = trackPointIndex(cp->name());
        if (index < 0) continue;
        if (size_t(index) >= points.size()) points.resize(size_t(index) + 1, nullptr);
        points[size_t(index)] = cp;
    }
    if (points.size() < 2 || std::count(points.begin(), points.end(), nullptr) > 0) {
        error = "the level's check points are not \"Track Point 0\" to \"Track Point N\"";
        return nullptr;
    }
    // A level built from a track file says whether it is a circuit; the test loop is one.
    if (auto* track = level->getComponent<track::RaceTrack>()) race->closed_ = track->data().closed;
    // Kept for offRoad(): on a level without this tag no wheel could be found on road, and a car
    // on the ground would count as off it.
    race->roadTagged_ = scene.findWithTag("Road") != nullptr;

    vehicle::Trelk_Camera* camera = nullptr;
    if (setup.camera)
        if (auto* rig = engine.instantiate(kCameraRig)) camera = rig->getComponent<vehicle::Trelk_Camera>();

    const auto carTemplate = vehicle::resolveCarTemplate(engine, setup.car);
    if (!carTemplate) {
        error = "no car '" + setup.car + "' (0-16, a car's name or a template path)";
        return nullptr;
    }
    scene.beginBatch();
    for (int i = 0; i < carCount; ++i) {
        platform::GameObject* car = engine.instantiate(*carTemplate, grid[size_t(i)].position, grid[size_t(i)].rotation);
        if (!car) continue;
        car->setName("Car " + std::to_string(i + 1));
        AiRaceCar entry;
        entry.object = car;
        // The part after the last backslash. Without one, rfind() gives npos, and npos + 1 wraps
        // to 0, so the whole text is kept.
        entry.name = carTemplate->substr(carTemplate->rfind('\\') + 1);
        entry.driver = &car->addComponent<vehicle::Trelk_AICarController>();
        entry.entrant = &car->addComponent<AiRaceEntrant>();
        entry.entrant->pointCount = int(points.size());
        entry.entrant->closed = race->closed_;
        // At least one lap, since with 0 a car on a circuit would count as finished at its first
        // check point.
        entry.entrant->lapsToRun = std::max(1, setup.laps);
        race->cars_.push_back(entry);
    }
    scene.endBatch();
    for (auto& car : race->cars_) car.controller = car.object->getComponent<vehicle::Trelk_CarControllerV3>();
    // Cars without a controller are dropped here and cars that could not be made were skipped
    // above, so the count below catches both. In a race that starts, cars_[i] is therefore the car
    // named with number i + 1.
    std::erase_if(race->cars_, [](const AiRaceCar& c) { return c.controller == nullptr; });
    if (int(race->cars_.size()) < carCount) {
        error = "the race cars could not be made (see the log)";
        return nullptr;
    }
    if (camera) {
        camera->setPlayerCar(race->cars_.front().object);
        auto& cycle = camera->gameObject().addComponent<ChaseCycle>();
        cycle.camera = camera;
        for (auto& car : race->cars_) cycle.cars.push_back(car.object);
    }
    // Sized once the list of cars is final. lockFor_ is a square table of which frame() uses the
    // entries with a < b: 6 of 16 for four cars.
    race->lapsReported_.assign(race->cars_.size(), 0);
    race->lockFor_.assign(race->cars_.size() * race->cars_.size(), 0.0);

    // The order matters: the cars settle, then the race and its entrants get the same start time,
    // and the signal comes last. An entrant times its first lap from startTime, so that must be
    // set before the cars are let go.
    engine.runFor(kSettleSeconds);
    race->navigation_ = engine.service<platform::NavigationService>().lastBuild();
    race->startTime_ = engine.time().fixedTime;
    for (auto& car : race->cars_) car.entrant->startTime = race->startTime_;
    vehicle::RaceStartSignal::raise();
    return race;
}

// On the test loop the limit is half the width plus 1: a width of 10 gives 6. Elsewhere one wheel
// on a "Road" collider is enough to be on the road, and a car with no wheel on the ground is not
// counted as off it.
bool AiRace::offRoad(const AiRaceCar& car) const {
    if (testLoop_) return testLoop_->offLine(car.object->transform().position()) > testLoop_->width * 0.5f + 1.0f;
    if (!roadTagged_) return false;
    // Off the road: every wheel that touches the ground touches something other than road.
    bool grounded = false;
    for (auto* wheel : {car.controller->FrontLeftWheelCollider, car.controller->FrontRightWheelCollider,
                        car.controller->RearLeftWheelCollider, car.controller->RearRightWheelCollider}) {
        platform::WheelContact contact;
        if (!wheel || !wheel->wheelCollider() || !wheel->wheelCollider()->getGroundHit(contact)) continue;
        grounded = true;
        if (contact.collider && contact.collider->gameObject().tag() == "Road") return false;
    }
    return grounded;
}

void AiRace::frame() {
    engine_.runFrames(1);
    const double dt = engine_.frameSeconds() * engine_.time().timeScale;
    const double now = engine_.time().fixedTime;
    for (auto& car : cars_) {
        car.offRoadFor = !car.entrant->finished() && offRoad(car) ? car.offRoadFor + dt : 0.0;
        car.longestOffRoad = std::max(car.longestOffRoad, car.offRoadFor);
    }
    const size_t n = cars_.size();
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            double& spell = lockFor_[a * n + b];
            // A pair with no contact on record gets -1e9 from lastContactWith(), far outside the
            // gap.
            const bool touching = now - cars_[a].entrant->lastContactWith(cars_[b].object) <= kContactGap;
            spell = touching ? spell + dt : 0.0;
            longestLock_ = std::max(longestLock_, spell);
        }
}

void AiRace::reportLaps(const std::function<void(const Lap&)>& onLap) {
    for (size_t i = 0; i < cars_.size(); ++i) {
        const auto& laps = cars_[i].entrant->lapTimes();
        // lapsReported_ is a cursor into the entrant's lap times, so a lap is told once. It moves
        // on even when onLap is empty.
        for (; lapsReported_[i] < int(laps.size()); ++lapsReported_[i])
            if (onLap) onLap({int(i) + 1, lapsReported_[i] + 1, laps[size_t(lapsReported_[i])]});
    }
}

// The limit is tested between frames and counts from the start signal, not from this call.
// Reporting follows each frame, so the lap that ends the race is told before the loop stops.
void AiRace::run(double maxSeconds, const std::function<void(const Lap&)>& onLap) {
    while (!finished() && raceTime() < maxSeconds) {
        frame();
        reportLaps(onLap);
    }
}

bool AiRace::finished() const {
    return std::all_of(cars_.begin(), cars_.end(), [](const AiRaceCar& c) { return c.entrant->finished(); });
}

double AiRace::raceTime() const { return engine_.time().fixedTime - startTime_; }

// Returns indices into cars_, not car numbers. If cars 0 and 1 finished in 95.2 and 90.1 s, and
// cars 2 and 3 are still out with 40 and 44 points, the result is 1, 0, 3, 2. Ties stay in index
// order.
std::vector<int> AiRace::finishingOrder() const {
    std::vector<int> order(cars_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const AiRaceEntrant& x = *cars_[size_t(a)].entrant;
        const AiRaceEntrant& y = *cars_[size_t(b)].entrant;
        if (x.finished() != y.finished()) return x.finished();
        if (x.finished()) return x.finishTime() < y.finishTime();
        return x.pointsPassed() > y.pointsPassed();
    });
    return order;
}

uint64_t AiRace::digest() const {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const auto& car : cars_) {
        const platform::Vec3 p = car.object->transform().position();
        const platform::Quat q = car.object->transform().rotation();
        h = fnv(h, &p, sizeof p);
        h = fnv(h, &q, sizeof q);
        for (double t : car.entrant->lapTimes()) h = fnv(h, &t, sizeof t);
    }
    return h;
}

}  // namespace app
