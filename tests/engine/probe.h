/*
 * Gives lifecycle tests a record of callbacks in the order they happen. Probe's hooks pass through
 * note(), which appends "label:event" to the journal that all probes share, while the two step
 * methods only raise counters. A test calls registerProbe() before booting so that scene files can
 * name the type, and clears the journal when it wants a fresh record.
 */
#pragma once
// A component that writes what happens to it into a journal, for lifecycle tests.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/component_types.h"
#include "platform/engine.h"
#include "platform/fields.h"

namespace engine_test {

// A static inside an inline function is one object for the whole program, so each test file sees
// the same list.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Probe : public platform::Component {
public:
    void fields(platform::FieldVisitor& v) override {
        v.field("label", label);
        v.ref("peer", peer);
    }
    void load() override { note("load"); }
    void onEnable() override { note("enable"); }
    void start() override {
        // Reports whether the peer had loaded by the time this probe started, for example
        // "a1:start peer=a2(loaded)".
        note("start" + std::string(peer ? " peer=" + peer->label + (peer->loadedSeen ? "(loaded)" : "(not loaded)") : ""));
    }
    void update() override { ++updates; }
    void fixedUpdate() override { ++fixedSteps; }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void Tick() { note("tick@" + std::to_string(engine().time().time)); ++ticks; }
    void Say(std::string text) { note("say " + text); }

    std::string label = "?";
    Probe* peer = nullptr;
    int updates = 0, fixedSteps = 0, ticks = 0;
    bool loadedSeen = false;

private:
    void note(const std::string& what) {
        // Set only by load(), so another probe's start() can read it through its peer pointer.
        if (what == "load") loadedSeen = true;
        journal().push_back(label + ":" + what);
    }
};

inline void registerProbe(platform::ComponentTypes& types) {
    types.add<Probe>("Probe").op("Tick", &Probe::Tick).op("Say", &Probe::Say);
}

}  // namespace engine_test
