/*
 * Turns the controller's hook calls into text tags in one list, in the order they came, so a test
 * can count a hook or compare what the car was doing at each call. The hooks go through note,
 * which takes the snapshot, while contacts with the border are kept apart as bare speeds. The
 * probe acts back on the car in one place, the input step, where it sets the throttle.
 */
#pragma once
// Stands in for the race's components on a car: notes every call the controller makes
// into the race's hooks, with what the controller showed at that moment.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/physics_scene/physics_events.h"
#include "vehicle/car_hooks.h"
#include "vehicle/trelk_car_controller.h"

namespace vehicle_test {

class HookProbe : public platform::Component,
                  public vehicle::CarInputSource,
                  public vehicle::CarNosHooks,
                  public vehicle::CarTrackHooks,
                  public vehicle::CarEndOfStepHook {
public:
    struct Call {
        std::string what;
        double time;
        float speed;
        float frontLeftSteer;   // the front-left wheel's angle when called
        bool drifting;
    };
    std::vector<Call> calls;
    std::vector<float> borderContactSpeeds;
    float gas = 0.0f;           // what the input step feeds

    // Compares whole tags, so a name or flag has to be spelled out: "nosUsed:0" matches, "nosUsed"
    // does not.
    int count(const std::string& what) const {
        int n = 0;
        for (auto& c : calls) n += c.what == what;
        return n;
    }

    void inputStep(vehicle::Trelk_CarControllerV3& c) override {
        note("input", c);
        // Overwrites the throttle at each input step, so a test with a probe on the car sets gas
        // here rather than gasInput on the controller.
        c.gasInput = gas;
    }
    void nosStep(vehicle::Trelk_CarControllerV3& c) override { note("nos", c); }
    void playBlueNoSSound(platform::GameObject& o) override { note("blue:" + o.name()); }
    void playGoldNoSSound(platform::GameObject& o) override { note("gold:" + o.name()); }
    void setNosUsed(bool used) override { note(used ? "nosUsed:1" : "nosUsed:0"); }
    void OnWaypointTrigger(platform::GameObject& o) override { note("waypoint:" + o.name()); }
    void respwan() override { note("respawn"); }
    void playerEndProcessing(vehicle::Trelk_CarControllerV3& c) override { note("end", c); }
    void onContactStay(const platform::ContactEvent& e) override {
        // Adds an entry per call, so a lasting contact can add several and the size is no count of
        // separate hits.
        if (e.otherTag == "Border") borderContactSpeeds.push_back(controller()->speed);
    }

private:
    // Looks on the probe's own object, so the probe must sit beside the controller and not on a
    // child; the callers use the result unchecked.
    vehicle::Trelk_CarControllerV3* controller() { return gameObject().getComponent<vehicle::Trelk_CarControllerV3>(); }
    void note(const std::string& what) { note(what, *controller()); }
    void note(const std::string& what, vehicle::Trelk_CarControllerV3& c) {
        calls.push_back({what, engine().time().time, c.speed,
                         c.FrontLeftWheelCollider ? c.FrontLeftWheelCollider->wheelCollider()->steerAngle() : 0.0f, c.driftingNow});
    }
};

}  // namespace vehicle_test
