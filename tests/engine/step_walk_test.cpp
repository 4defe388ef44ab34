// The scene's recurring steps walk only the components that have them, and in the order a
// walk over every object would take: objects in creation order, each object's components in
// attach order, skipping inactive objects and disabled or not yet started components. These
// tests hold that order through the changes a step may make to the scene while it runs.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "headless_game.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace {

using platform::Component;
using platform::GameObject;

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes "label:u" (per-frame step), "label:f" (fixed step) or "label:l" (late step) into the
// journal, then runs its hook, which a test uses to change the scene during the step.
class Journaled : public Component {
public:
    std::string label;
    std::function<void(Journaled&, char)> during;

protected:
    void note(char step) {
        journal().push_back(label + ":" + step);
        if (during) during(*this, step);
    }
};
struct PerFrame : Journaled { void update() override { note('u'); } };
struct Fixed : Journaled { void fixedUpdate() override { note('f'); } };
struct Late : Journaled { void lateUpdate() override { note('l'); } };
struct EveryStep : Journaled {
    void update() override { note('u'); }
    void fixedUpdate() override { note('f'); }
    void lateUpdate() override { note('l'); }
};
struct NoStep : Journaled {};
// A per-frame step the scene cannot see from outside: it must still be walked.
class HiddenStep : public Journaled {
    void update() override { note('u'); }
};
struct DerivedFixed : Fixed {};

class StepWalk : public ::testing::Test {
public:
    StepWalk() : game([] { testing_support::HeadlessOptions o; o.boot = false; return o; }()) {
        journal().clear();
        engine().time().fixedDeltaTime = 0.01;
    }
    platform::Engine& engine() { return game.engine(); }
    platform::Scene& scene() { return game.scene(); }

    GameObject& object(const std::string& name, GameObject* parent = nullptr) {
        return scene().createObject(name, parent ? &parent->transform() : nullptr);
    }
    template <class T>
    T& add(GameObject& o, const std::string& label) {
        auto& c = o.addComponent<T>();
        c.label = label;
        return c;
    }
    Journaled* component(const std::string& label) {
        for (auto& o : scene().objects())
            for (auto& c : o->components())
                if (auto* j = dynamic_cast<Journaled*>(c.get()); j && j->label == label) return j;
        return nullptr;
    }
    // One frame with exactly one fixed step; the journal then holds only that frame.
    std::vector<std::string> frame() {
        journal().clear();
        engine().frame(0.01);
        return journal();
    }
    // The lines of one step kind.
    static std::vector<std::string> only(const std::vector<std::string>& lines, char step) {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.back() == step) out.push_back(l.substr(0, l.size() - 2));
        return out;
    }
    using Labels = std::vector<std::string>;

    testing_support::HeadlessGame game;
};

TEST_F(StepWalk, EachStepListsOnlyTheComponentsWhoseTypeHasIt) {
    auto& a = object("A");
    add<NoStep>(a, "none");
    add<PerFrame>(a, "u");
    add<Fixed>(a, "f");
    add<Late>(a, "l");
    add<EveryStep>(a, "all");
    add<HiddenStep>(a, "hidden");
    add<DerivedFixed>(a, "derived");
    EXPECT_EQ(scene().updates().size(), 3u) << "u, all, hidden";
    EXPECT_EQ(scene().fixedSteps().size(), 3u) << "f, all, derived";
    EXPECT_EQ(scene().lateSteps().size(), 2u) << "l, all";

    auto lines = frame();
    EXPECT_EQ(only(lines, 'f'), (Labels{"f", "all", "derived"}));
    EXPECT_EQ(only(lines, 'u'), (Labels{"u", "all", "hidden"}));
    EXPECT_EQ(only(lines, 'l'), (Labels{"l", "all"}));
}

TEST_F(StepWalk, AComponentAddedLaterToAnEarlierObjectStepsAtItsObjectsPlace) {
    auto& a = object("A");
    auto& b = object("B");
    auto& child = object("A child", &a);
    add<PerFrame>(a, "a1");
    add<PerFrame>(b, "b1");
    add<PerFrame>(child, "child1");
    frame();
    add<PerFrame>(a, "a2");
    add<PerFrame>(b, "b2");
    EXPECT_EQ(only(frame(), 'u'), (Labels{"a1", "a2", "b1", "b2", "child1"}))
        << "creation order of objects (a child made last steps last), then attach order";
}

// A step changes the scene while the walk runs; what steps in this frame and in the next.
TEST_F(StepWalk, ChangesMadeDuringAStepTakeEffectAsAWalkOverEveryObjectWould) {
    struct Case {
        const char* what;
        const char* by;  // the component that makes the change, in its first update
        std::function<void(StepWalk&, Journaled& self)> change;
        Labels thisFrame, nextFrame;
    };
    const Case cases[] = {
        {"a later component is disabled", "a1",
         [](StepWalk& t, Journaled&) { t.component("b1")->setEnabled(false); },
         {"a1", "a2", "b2"}, {"a1", "a2", "b2"}},
        {"an earlier component is disabled and enabled again: it keeps its place", "a2",
         [](StepWalk& t, Journaled&) {
             t.component("a1")->setEnabled(false);
             t.component("a1")->setEnabled(true);
         },
         {"a1", "a2", "b1", "b2"}, {"a1", "a2", "b1", "b2"}},
        {"the component deactivates its own object: the object's later components step this time", "a1",
         [](StepWalk&, Journaled& self) { self.gameObject().setActive(false); },
         {"a1", "a2", "b1", "b2"}, {"b1", "b2"}},
        {"a later object is deactivated", "a1",
         [](StepWalk& t, Journaled&) { t.scene().find("B")->setActive(false); },
         {"a1", "a2"}, {"a1", "a2"}},
        {"a component is added to an earlier object and a new object is made: both wait for the next frame", "b1",
         [](StepWalk& t, Journaled&) {
             t.add<PerFrame>(*t.scene().find("A"), "a3");
             t.add<PerFrame>(t.object("C"), "c1");
         },
         {"a1", "a2", "b1", "b2"}, {"a1", "a2", "a3", "b1", "b2", "c1"}},
        {"a later object is destroyed: it steps to the end of this frame, then goes", "a1",
         [](StepWalk& t, Journaled&) { t.scene().destroy(*t.scene().find("B")); },
         {"a1", "a2", "b1", "b2"}, {"a1", "a2"}},
        {"the component destroys its own object", "a1",
         [](StepWalk&, Journaled& self) { self.scene().destroy(self.gameObject()); },
         {"a1", "a2", "b1", "b2"}, {"b1", "b2"}},
    };
    // Outside the loop: the last case's components still step in the frame that clears them,
    // and their hook reads this.
    bool done = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        journal().clear();
        for (auto& o : scene().objects()) scene().destroy(*o);
        frame();
        done = false;
        auto& a = object("A");
        auto& b = object("B");
        add<PerFrame>(a, "a1");
        add<PerFrame>(a, "a2");
        add<NoStep>(b, "quiet");
        add<PerFrame>(b, "b1");
        add<PerFrame>(b, "b2");
        component(c.by)->during = [&](Journaled& self, char) {
            if (done) return;
            done = true;
            c.change(*this, self);
        };
        EXPECT_EQ(only(frame(), 'u'), c.thisFrame);
        EXPECT_EQ(only(frame(), 'u'), c.nextFrame);
    }
}

TEST_F(StepWalk, ADestroyedObjectsComponentsLeaveTheLists) {
    auto& a = object("A");
    auto& b = object("B");
    auto& child = object("B child", &b);
    add<EveryStep>(a, "a");
    add<EveryStep>(b, "b");
    add<EveryStep>(child, "child");
    frame();
    scene().destroy(b);
    frame();
    EXPECT_EQ(scene().updates().size(), 1u);
    EXPECT_EQ(scene().fixedSteps().size(), 1u);
    EXPECT_EQ(scene().lateSteps().size(), 1u);
    auto lines = frame();
    EXPECT_EQ(lines, (Labels{"a:f", "a:u", "a:l"}));
}

// Random scenes changed between frames: every frame's walks give exactly the order of a walk
// over every object in creation order.
TEST_F(StepWalk, RandomScenesStepInTheOrderOfAWalkOverEveryObject) {
    std::mt19937 random(7);
    auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(random)); };
    int labels = 0;
    auto addRandom = [&](GameObject& o) {
        const std::string label = std::to_string(labels++);
        switch (pick(5)) {
            case 0: add<NoStep>(o, label); break;
            case 1: add<PerFrame>(o, label); break;
            case 2: add<Fixed>(o, label); break;
            case 3: add<Late>(o, label); break;
            default: add<EveryStep>(o, label); break;
        }
    };
    for (int i = 0; i < 20; ++i) addRandom(object("O" + std::to_string(i)));

    for (int round = 0; round < 200; ++round) {
        auto& objects = scene().objects();
        GameObject& o = *objects[pick(objects.size())];
        switch (pick(6)) {
            case 0: addRandom(o); break;
            case 1: addRandom(object("N" + std::to_string(round), pick(2) ? &o : nullptr)); break;
            case 2: if (objects.size() > 5) scene().destroy(o); break;
            case 3: o.setActive(!o.activeSelf()); break;
            default:
                if (!o.components().empty()) {
                    auto& c = *o.components()[pick(o.components().size())];
                    c.setEnabled(!c.enabled());
                }
                break;
        }
        // What a walk over every object would step this frame: the starts run before the steps,
        // and objects destroyed now still step until the frame ends.
        Labels expectedFixed, expectedUpdate, expectedLate;
        for (auto& object : scene().objects()) {
            if (!object->activeInHierarchy()) continue;
            for (auto& c : object->components()) {
                if (!c->enabled()) continue;
                auto* j = static_cast<Journaled*>(c.get());
                if (dynamic_cast<Fixed*>(j) || dynamic_cast<EveryStep*>(j)) expectedFixed.push_back(j->label);
                if (dynamic_cast<PerFrame*>(j) || dynamic_cast<EveryStep*>(j)) expectedUpdate.push_back(j->label);
                if (dynamic_cast<Late*>(j) || dynamic_cast<EveryStep*>(j)) expectedLate.push_back(j->label);
            }
        }
        auto lines = frame();
        ASSERT_EQ(only(lines, 'f'), expectedFixed) << "round " << round;
        ASSERT_EQ(only(lines, 'u'), expectedUpdate) << "round " << round;
        ASSERT_EQ(only(lines, 'l'), expectedLate) << "round " << round;
    }
}

}  // namespace
