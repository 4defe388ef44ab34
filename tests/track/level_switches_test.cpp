// The pieces other parts of the race switch or look up by place: fences a level record turns
// on, and the demo's alert volumes at a long bend and on a straight.
#include <cmath>

#include "platform/physics_scene/mesh_collider.h"
#include "platform/transform.h"
#include "track_fixture.h"

namespace {

using namespace track_test;

TEST(Fences, AreBuiltSwitchedOffAndBecomeBordersWhenSwitchedOn) {
    auto level = buildLevel("Levels\\Levels 1");
    ASSERT_NE(level.track, nullptr);
    auto* fence = level.scene().findIncludingInactive("Fence West");
    ASSERT_NE(fence, nullptr);
    EXPECT_FALSE(fence->activeSelf()) << "off until a level record switches it on";
    EXPECT_EQ(level.scene().find("Fence West"), nullptr) << "searches skip it while it is off";
    const auto bordersBefore = level.tagged("Border").size();
    fence->setActive(true);
    level.game->frames(1);
    EXPECT_EQ(level.tagged("Border").size(), bordersBefore + 1);
    auto* collider = fence->getComponent<platform::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_GT(collider->triangleCount(), 10u);
}

TEST(DemoTrack, AlertsSitAtALongBendAndOnAStraight) {
    auto level = buildLevel("Demo Scene\\Demo Gameplay");
    ASSERT_NE(level.track, nullptr);
    auto* tutorial = level.scene().findWithTag("Demo");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->name(), "Demo Tutorial");
    const auto& line = level.track->line();
    auto curvatureNear = [&](const char* name) {
        auto* alert = tutorial->transform().find(name);
        EXPECT_NE(alert, nullptr) << name;
        if (!alert) return NAN;
        // The sample under the volume, and the bend over the next 60 m.
        float best = 1e9f, at = 0;
        for (const auto& s : line.samples) {
            const float d = glm::length(s.position - alert->position());
            if (d < best) best = d, at = s.distance;
        }
        EXPECT_LT(best, 2.0f) << name << " is on the road";
        float bend = 0;
        for (float ahead = 0; ahead <= 60; ahead += 5) bend = std::max(bend, std::abs(line.at(at + ahead).curvature));
        return bend;
    };
    EXPECT_GT(curvatureNear("Drift Alert"), 1.0f / 200.0f) << "a real bend follows the drift alert";
    EXPECT_LT(curvatureNear("Nos Alert"), 1.0f / 1000.0f) << "a straight follows the NOS alert";
}

}  // namespace
