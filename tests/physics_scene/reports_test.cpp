/*
 * Checks which trigger and contact reports reach which components, how often, and what they say
 * about the other side. A sled slides through a trigger gate for the enter and exit tests, and a
 * crate resting on the ground gives a contact in step after step. Reporter components keep what
 * they were told in order, while the small Counts types override only some of the handlers. Those
 * types are used to show that delivery depends on what a component's type hears and not on how it
 * declares it.
 */
#include "scene_fixture.h"

namespace {

using namespace physics_scene_test;
using platform::Vec3;

// A car-like body of two colliders, sliding through a trigger gate without gravity.
constexpr const char* kGateAndSled = R"(
    {"name": "Gate", "tag": "Check Point", "position": [0, 1, 10],
     "components": [{"type": "BoxCollider", "size": [6, 2, 1], "isTrigger": true}, {"type": "Reporter"}]},
    {"name": "Sled", "tag": "Player", "position": [0, 1, 0],
     "components": [{"type": "Rigidbody", "mass": 800, "useGravity": false}, {"type": "Reporter"}],
     "children": [
        {"name": "Front", "position": [0, 0, 1], "components": [{"type": "BoxCollider", "size": [1.5, 1, 1.5]}]},
        {"name": "Rear", "position": [0, 0, -1], "components": [{"type": "BoxCollider", "size": [1.5, 1, 1.5]}]}
     ]})";

// Front covers z 0.25 to 1.75 and Rear -1.75 to -0.25, and the gate covers 9.5 to 10.5. Rear
// enters after 9.75 m of travel, before Front leaves at 10.25 m, so the body is inside without a
// break from 7.75 m to 12.25 m. Reports per collider would give two enters and two exits instead
// of one of each.
TEST_F(PhysicsScene, ABodyOfSeveralCollidersEntersAndLeavesATriggerOnce) {
    boot(kGateAndSled);
    body("Sled").setVelocity(Vec3(0, 0, 10));
    game->advance(3.0);
    auto& gate = reporter("Gate");
    ASSERT_EQ(gate.seen.size(), 2u);
    EXPECT_EQ(gate.seen[0].what, "enter");
    EXPECT_EQ(gate.seen[1].what, "exit");
    // The shape that touched belongs to the child Front, which has no tag. The "Player" tag sits
    // on the sled, which a handler reaches through otherBody.
    EXPECT_EQ(gate.seen[0].otherTag, "Untagged") << "the collider's own object is the other";
    EXPECT_EQ(gate.seen[0].otherBody, "Sled");
    auto& sled = reporter("Sled");
    ASSERT_EQ(sled.seen.size(), 2u) << "the body's object hears of it once too";
    EXPECT_EQ(sled.seen[0].what, "enter");
    EXPECT_EQ(sled.seen[0].other, "Gate");
    EXPECT_EQ(sled.seen[0].otherTag, "Check Point");
    EXPECT_EQ(sled.seen[0].otherBody, "") << "the gate is static";
    EXPECT_EQ(sled.seen[1].what, "exit");
}

TEST_F(PhysicsScene, AReportThatSwitchesTheOtherSideOffEndsItsOverlapQuietly) {
    boot(kGateAndSled);
    // As a car that has finished its race leaves the track from inside the check point's report.
    reporter("Gate").onReport = [&](const Reporter::Seen& s) {
        // Runs in the middle of the delivery: the gate has been told, the sled has not. Switching
        // the sled off here must also cancel the report still due to it.
        if (s.what == "enter") object("Sled").setActive(false);
    };
    body("Sled").setVelocity(Vec3(0, 0, 10));
    // At 10 m/s the sled would have left the gate after about 1.23 s, so an exit would have had
    // time to show up by now.
    game->advance(1.5);
    EXPECT_EQ(reporter("Gate").count("enter"), 1);
    EXPECT_EQ(reporter("Sled").count("enter"), 0) << "switched off before its turn";
    // z = 30 is well beyond the gate, so switching the sled on again starts no new overlap. Any
    // exit counted afterwards would be a late one from the overlap that was cut off.
    object("Sled").transform().setPosition(Vec3(0, 1, 30));
    object("Sled").setActive(true);
    game->advance(1.0);
    EXPECT_EQ(reporter("Gate").count("exit"), 0);
}

TEST_F(PhysicsScene, ContactsReportTheOtherSidesTagAndANormalPointingAway) {
    boot(std::string(kGround) + R"(,
        {"name": "Crate", "tag": "Player", "position": [0, 0.6, 0],
         "components": [{"type": "Rigidbody", "mass": 20}, {"type": "BoxCollider"}, {"type": "Reporter"}]},
        {"name": "Watcher", "components": [{"type": "Reporter"}]})");
    // The shared ground record has no Reporter, so one is attached once the scene is up, before
    // any time passes.
    object("Ground").attach(std::make_unique<Reporter>());
    game->advance(1.0);
    auto& crate = reporter("Crate");
    // The crate starts 0.1 m above its resting height and lands after about 0.14 s. Of the 100
    // steps in a second some 85 remain, so 50 leaves a wide margin.
    ASSERT_GT(crate.count("contact"), 50) << "every step while it rests";
    EXPECT_EQ(crate.seen.back().other, "Ground");
    EXPECT_EQ(crate.seen.back().otherTag, "Ground");
    EXPECT_NEAR(crate.seen.back().normal.y, 1.0f, 1e-3f) << "from the ground up into the crate";
    auto& ground = *object("Ground").getComponent<Reporter>();
    ASSERT_GT(ground.count("contact"), 50);
    EXPECT_EQ(ground.seen.back().otherTag, "Player");
    EXPECT_EQ(ground.seen.back().otherBody, "Crate");
    // The same contact seen from the other side: the normal is turned for each receiver, so that
    // it points from the other object towards the one being told.
    EXPECT_NEAR(ground.seen.back().normal.y, -1.0f, 1e-3f);
    EXPECT_TRUE(reporter("Watcher").seen.empty()) << "objects not involved hear nothing";
}

// Components that hear some of the reports, written the ways game code writes them.
struct Counts : platform::Component {
    int enters = 0, exits = 0, contacts = 0;
};
struct HearsContacts : Counts {
    void onContactStay(const platform::ContactEvent&) override { ++contacts; }
};
// Declares no handler of its own, so a check that looks only at what a type itself declares would
// miss it.
struct InheritsContacts : HearsContacts {};
// The override is private because a class hides its members by default. Virtual calls ignore that,
// but code that names the handler through this type from outside would not compile.
class HearsContactsPrivately : public Counts {
    void onContactStay(const platform::ContactEvent&) override { ++contacts; }
};
struct HearsEntries : Counts {
    void onTriggerEnter(const platform::TriggerEvent&) override { ++enters; }
};
struct HearsExits : Counts {
    void onTriggerExit(const platform::TriggerEvent&) override { ++exits; }
};
class HearsTriggersPrivately : public Counts {
    void onTriggerEnter(const platform::TriggerEvent&) override { ++enters; }
    void onTriggerExit(const platform::TriggerEvent&) override { ++exits; }
};

// Reports go only to components whose type hears them, and to every one that does: an
// inherited or a private override counts, and so does any step of a type the engine has
// not registered (attached without its type known).
TEST_F(PhysicsScene, ReportsReachEveryComponentThatHearsThem) {
    boot(kGateAndSled);
    auto& sled = object("Sled");
    // Two of these hear only one kind of report, so a mix-up of enter and exit shows in the
    // counts. The last is handed over as a ready-made object, and the cast brings the result back
    // to Counts.
    std::vector<std::pair<const char*, Counts*>> triggers = {
        {"entries", &sled.addComponent<HearsEntries>()},
        {"exits", &sled.addComponent<HearsExits>()},
        {"private", &sled.addComponent<HearsTriggersPrivately>()},
        {"unregistered", static_cast<Counts*>(&sled.attach(std::make_unique<HearsTriggersPrivately>()))},
    };
    body("Sled").setVelocity(Vec3(0, 0, 10));
    game->advance(3.0);
    // Rows follow the order of triggers, each as enters then exits: the component that hears only
    // entries expects {1, 0}.
    const int expected[][2] = {{1, 0}, {0, 1}, {1, 1}, {1, 1}};
    for (size_t i = 0; i < triggers.size(); ++i) {
        SCOPED_TRACE(triggers[i].first);
        EXPECT_EQ(triggers[i].second->enters, expected[i][0]);
        EXPECT_EQ(triggers[i].second->exits, expected[i][1]);
    }

    // Booting again replaces the game, so the counts behind triggers are read in full before this.
    boot(std::string(kGround) + R"(,
        {"name": "Crate", "position": [0, 0.6, 0], "components": [{"type": "Rigidbody", "mass": 20}, {"type": "BoxCollider"}]})");
    auto& crate = object("Crate");
    std::vector<std::pair<const char*, Counts*>> contacts = {
        {"own", &crate.addComponent<HearsContacts>()},
        {"inherited", &crate.addComponent<InheritsContacts>()},
        {"private", &crate.addComponent<HearsContactsPrivately>()},
        {"unregistered", static_cast<Counts*>(&crate.attach(std::make_unique<HearsContactsPrivately>()))},
    };
    // Hears reports, but not contacts. It sits on the same crate as the others, and a contact must
    // not arrive there as an entry.
    auto& deaf = crate.addComponent<HearsEntries>();
    game->advance(1.0);
    for (auto& [what, counts] : contacts) EXPECT_GT(counts->contacts, 50) << what;
    EXPECT_EQ(deaf.enters, 0);
}

}  // namespace
