// The built-in car bodies by class have the shapes their names promise, on the wheelbase
// every garage model shares.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/render/mesh_library.h"

namespace {

using platform::Vec3;
using platform::render::builtInMesh;

struct Box {
    // The corners start inverted, so the first point replaces both. A mesh without points leaves
    // them inverted, and the checks on its two ends then fail.
    Vec3 lo{1e9f}, hi{-1e9f};
    float length() const { return hi.z - lo.z; }
    // Measured from y = 0 and not from the lowest point, so ground clearance counts towards the
    // height.
    float height() const { return hi.y; }
    float width() const { return hi.x - lo.x; }
};

Box boundsOf(const std::string& id) {
    Box b;
    for (auto& p : builtInMesh(id).positions) {
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    }
    return b;
}

TEST(CarBodies, EachClassHasItsOwnShape) {
    const char* ids[] = {"Cars/Hatch Body", "Cars/Saloon Body", "Cars/Coupe Body", "Cars/Super Body"};
    std::map<std::string, Box> box;
    for (auto* id : ids) {
        SCOPED_TRACE(id);
        box[id] = boundsOf(id);
        // Over the wheels (1.3 m before and behind the middle, 0.34 m round) and beside them.
        EXPECT_LT(box[id].lo.z, -1.64f);
        // 1.3 + 0.34 = 1.64, so the body has to reach past the outer edge of the wheels at both
        // ends.
        EXPECT_GT(box[id].hi.z, 1.64f);
        EXPECT_LT(box[id].width(), 1.9f);
        EXPECT_EQ(builtInMesh(id).positions.size(), builtInMesh(id).normals.size());
    }
    // These names must match the ids above exactly: operator[] would quietly add an inverted box
    // for an unknown one.
    auto& hatch = box["Cars/Hatch Body"];
    auto& saloon = box["Cars/Saloon Body"];
    auto& coupe = box["Cars/Coupe Body"];
    auto& super = box["Cars/Super Body"];
    EXPECT_GT(hatch.height(), saloon.height()) << "the hatch is the tallest";
    EXPECT_GT(saloon.height(), coupe.height());
    EXPECT_GT(coupe.height(), super.height()) << "the super car is the lowest";
    EXPECT_LT(hatch.length(), saloon.length()) << "the hatch is short, the saloon long";
    EXPECT_GT(super.width(), saloon.width()) << "the super car is the widest";
    // The wing is only inferred, from the super car having more corner positions than the coupe.
    EXPECT_GT(builtInMesh("Cars/Super Body").positions.size(), builtInMesh("Cars/Coupe Body").positions.size())
        << "the super car carries a wing";
}

}  // namespace
