#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/sprung_mass.h"

namespace platform::physics {
namespace {

// Positions are (across, along) relative to the centre of mass.
std::vector<glm::vec2> car(float halfTrack, float front, float rear) {
    return {{halfTrack, front}, {-halfTrack, front}, {halfTrack, -rear}, {-halfTrack, -rear}};
}

float momentAlong(const std::vector<float>& m, const std::vector<glm::vec2>& p) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < m.size(); ++i) sum += m[i] * p[i].y;
    return sum;
}

TEST(SprungMass, FourWheelsFollowTheLeverRule) {
    struct Case {
        float front, rear;  // distance of each axle from the centre of mass
    };
    for (const Case c : {Case{1.35f, 1.35f}, Case{1.0f, 1.7f}, Case{1.8f, 0.9f}}) {
        SCOPED_TRACE(testing::Message() << c.front << " " << c.rear);
        const auto wheels = car(0.8f, c.front, c.rear);
        const std::vector<float> m = distributeSprungMass(1200.0f, wheels);
        ASSERT_EQ(m.size(), 4u);
        const float frontShare = 1200.0f * c.rear / (c.front + c.rear) / 2.0f;
        EXPECT_NEAR(m[0], frontShare, 0.01f);
        EXPECT_NEAR(m[1], frontShare, 0.01f);
        EXPECT_NEAR(m[2], 600.0f - frontShare, 0.01f);
        EXPECT_NEAR(m[3], 600.0f - frontShare, 0.01f);
    }
}

TEST(SprungMass, UnevenLayoutsStillBalance) {
    // Three wheels, and six wheels of a long car with an off-centre mass.
    for (const std::vector<glm::vec2>& wheels : {std::vector<glm::vec2>{{0.0f, 1.5f}, {0.7f, -1.0f}, {-0.7f, -1.0f}},
                                                std::vector<glm::vec2>{{0.9f, 2.0f}, {-0.9f, 2.0f}, {0.9f, -0.5f},
                                                                       {-0.9f, -0.5f}, {0.9f, -1.8f}, {-0.9f, -1.8f}}}) {
        const std::vector<float> m = distributeSprungMass(1500.0f, wheels);
        EXPECT_NEAR(std::accumulate(m.begin(), m.end(), 0.0f), 1500.0f, 0.05f);
        EXPECT_NEAR(momentAlong(m, wheels), 0.0f, 0.5f);
        for (float share : m) EXPECT_GT(share, 0.0f);
    }
}

TEST(SprungMass, DegenerateLayouts) {
    EXPECT_TRUE(distributeSprungMass(100.0f, {}).empty());
    const std::vector<float> single = distributeSprungMass(100.0f, std::vector<glm::vec2>{{0.3f, 0.2f}});
    ASSERT_EQ(single.size(), 1u);
    EXPECT_NEAR(single[0], 100.0f, 1e-3f);

    // One axle: shared evenly, no balance along the car to be had.
    const std::vector<float> axle = distributeSprungMass(400.0f, std::vector<glm::vec2>{{0.8f, 0.0f}, {-0.8f, 0.0f}});
    EXPECT_NEAR(axle[0], 200.0f, 0.01f);
    EXPECT_NEAR(axle[1], 200.0f, 0.01f);

    // The mass far ahead of every wheel: no wheel gets a negative share, all is carried.
    const std::vector<float> ahead = distributeSprungMass(1000.0f, car(0.8f, -1.0f, 3.0f));
    EXPECT_NEAR(std::accumulate(ahead.begin(), ahead.end(), 0.0f), 1000.0f, 0.05f);
    for (float share : ahead) EXPECT_GE(share, 0.0f);
}

}  // namespace
}  // namespace platform::physics
