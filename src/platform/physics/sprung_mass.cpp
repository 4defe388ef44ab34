#include "platform/physics/sprung_mass.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace platform::physics {

// Balance asks A m = (mass, 0, 0) with rows (1, x_i, z_i); the most even answer is the
// least-norm one, m = A^T (A A^T)^-1 b. A tiny ridge keeps wheels on one line (a single
// axle) solvable: the missing direction then simply takes no part.
std::vector<float> distributeSprungMass(float mass, std::span<const glm::vec2> wheels) {
    const std::size_t n = wheels.size();
    if (n == 0) return {};
    std::vector<float> even(n, mass / static_cast<float>(n));

    glm::dmat3 aat(0.0);
    for (const glm::vec2& p : wheels) {
        const glm::dvec3 row(1.0, p.x, p.y);
        aat += glm::outerProduct(row, row);
    }
    const double ridge = 1e-9 * (aat[0][0] + aat[1][1] + aat[2][2]);
    aat += glm::dmat3(ridge);
    const glm::dvec3 lambda = glm::inverse(aat) * glm::dvec3(mass, 0.0, 0.0);

    std::vector<float> shares(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double share = glm::dot(glm::dvec3(1.0, wheels[i].x, wheels[i].y), lambda);
        if (!std::isfinite(share)) return even;
        // A centre of mass outside the wheels would ask for a negative share.
        shares[i] = std::max(static_cast<float>(share), 0.0f);
    }
    const float total = std::accumulate(shares.begin(), shares.end(), 0.0f);
    if (total <= 0.0f) return even;
    for (float& m : shares) m *= mass / total;
    return shares;
}

}  // namespace platform::physics
