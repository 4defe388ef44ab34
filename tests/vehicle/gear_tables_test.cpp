/*
 * Checks the per-gear speeds and torque curves that buildGearTables derives from a gear count and
 * a top speed, and the curve type they are made of. The first tests compare whole tables with
 * worked values, then read the curves outside their keys and rebuild in place. The last one takes
 * a curve alone and shows how its tangents shape the values between keys.
 */
#include <gtest/gtest.h>

#include "vehicle/animation_curve.h"
#include "vehicle/gear_tables.h"

namespace {

using vehicle::AnimationCurve;
using vehicle::GearTables;

TEST(GearTables, SixGearsTo220GiveTheGearSpeedsAndCurveKeysOfTheDefaultCar) {
    GearTables t;
    vehicle::buildGearTables(t, 6, 220.0f);
    // The top speed is shared out evenly: gear i gets 220 * (i + 1) / 6, so index 2 gets 110.
    const float speeds[] = {36.667f, 73.333f, 110.0f, 146.667f, 183.333f, 220.0f};
    ASSERT_EQ(t.gearSpeed.size(), 6u);
    ASSERT_EQ(t.torqueCurve.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(t.gearSpeed[size_t(i)], speeds[i], 1e-3f) << "gear " << i;

    struct Key { float time, value; };
    auto expectKeys = [](const AnimationCurve& curve, std::initializer_list<Key> keys, int gear) {
        // A failed ASSERT leaves this lambda alone, so the calls for the other gears still run.
        ASSERT_EQ(curve.length(), int(keys.size())) << "gear " << gear;
        int k = 0;
        for (const Key& key : keys) {
            EXPECT_NEAR(curve.keys()[size_t(k)].time, key.time, 0.01f) << "gear " << gear << " key " << k;
            EXPECT_NEAR(curve.keys()[size_t(k)].value, key.value, 1e-4f) << "gear " << gear << " key " << k;
            EXPECT_NEAR(curve.evaluate(key.time), key.value, 1e-4f) << "the curve passes through its keys";
            ++k;
        }
    };
    expectKeys(t.torqueCurve[0], {{0, 1}, {36.667f, 1}, {57.5f, 0}}, 0);
    // The later keys of a higher gear follow from the gear speeds: 73.333 is the speed of the gear
    // below, 110 its own and 220 twice its own.
    expectKeys(t.torqueCurve[2], {{0, 0.125f}, {73.333f, 0.75f}, {110, 0.1f}, {220, -3}}, 2);
    expectKeys(t.torqueCurve[5], {{0, 0}, {183.333f, 0.375f}, {220, 0.1f}, {440, -3}}, 5);
}

TEST(GearTables, PastItsLastKeyAGearBrakesAndRebuildingReplacesTheTables) {
    GearTables t;
    vehicle::buildGearTables(t, 6, 220.0f);
    // The last key of this gear lies at 2 * 73.333 = 146.667, and its value is held from there on,
    // not extrapolated.
    EXPECT_FLOAT_EQ(t.torqueCurve[1].evaluate(400.0f), -3.0f) << "beyond twice its gear speed";
    EXPECT_FLOAT_EQ(t.torqueCurve[0].evaluate(80.0f), 0.0f);
    EXPECT_FLOAT_EQ(t.torqueCurve[0].evaluate(-5.0f), 1.0f) << "before the first key";
    // Filling the same object again must leave one gear, not seven.
    vehicle::buildGearTables(t, 1, 100.0f);
    ASSERT_EQ(t.gearSpeed.size(), 1u);
    EXPECT_FLOAT_EQ(t.gearSpeed[0], 100.0f);
    EXPECT_EQ(t.torqueCurve[0].length(), 3);
}

TEST(AnimationCurve, SmoothTangentsFollowTheNeighboursAndAFlatKeyStaysFlat) {
    AnimationCurve curve;
    curve.addKey(0.0f, 0.0f);
    curve.addKey(10.0f, 10.0f);
    curve.addKey(20.0f, 20.0f);
    curve.addKey(30.0f, 30.0f);
    // On a straight line smooth tangents reproduce the line between inner keys...
    EXPECT_NEAR(curve.evaluate(15.0f), 15.0f, 1e-4f);
    // ... and the curve levels out into its last key.
    EXPECT_GT(curve.evaluate(29.0f), 29.0f);
    curve.setKey(0, 0.0f, 0.0f);  // flat now: the curve leaves it level
    EXPECT_LT(curve.evaluate(1.0f), 1.0f);
    // Index 1 is the place between the keys at 0 and 10. The key's value lies off the old line, so
    // reading 2 back shows that the curve now bends through it.
    EXPECT_EQ(curve.addKey(5.0f, 2.0f), 1) << "inserted in time order";
    EXPECT_NEAR(curve.evaluate(5.0f), 2.0f, 1e-5f);
}

}  // namespace
