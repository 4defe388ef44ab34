// The yaw alone, as the car's steering helper reads it every physics step, is the Euler
// angles' yaw bit for bit: on both sides of the straight-up/straight-down branch, at the
// turns where the angle wraps to 360 and at the quarter turns.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "platform/math.h"

namespace {

TEST(EulerAngles, YawAloneIsTheEulerYawBitForBit) {
    struct Case {
        const char* what;
        platform::Vec3 degrees;  // applied as quatFromEuler does
    };
    const Case cases[] = {
        {"level, no turn", {0, 0, 0}},
        {"level, turned a little left", {0, -0.001f, 0}},
        {"level, turned right", {0, 37.5f, 0}},
        {"a quarter turn", {0, 90, 0}},
        {"half a turn", {0, 180, 0}},
        {"three quarters", {0, 270, 0}},
        {"pitched and rolled while turning", {12.0f, 215.0f, -31.0f}},
        {"nose nearly straight up", {89.995f, 40.0f, 10.0f}},
        {"nose straight down", {-90.0f, 123.0f, 0.0f}},
        {"upside down", {180.0f, 10.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::Quat q = platform::quatFromEuler(c.degrees);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(platform::yawFromQuat(q)),
                  std::bit_cast<std::uint32_t>(platform::eulerFromQuat(q).y))
            << platform::yawFromQuat(q) << " against " << platform::eulerFromQuat(q).y;
    }
    // A pose straight from the physics, not quite unit length.
    const platform::Quat worn(0.7071f, 0.0012f, -0.7069f, 0.0031f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(platform::yawFromQuat(worn)),
              std::bit_cast<std::uint32_t>(platform::eulerFromQuat(worn).y));
}

}  // namespace
