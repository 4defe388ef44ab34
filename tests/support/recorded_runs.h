#pragma once
// Comparing two recorded runs value by value (poses, velocities, contacts as raw bits).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

// Where two recordings first part: the index of the first value that differs, or the length
// of the shorter one if it is the start of the other.
inline std::size_t firstDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    return std::size_t(std::mismatch(a.begin(), a.begin() + std::ptrdiff_t(std::min(a.size(), b.size())), b.begin()).first -
                       a.begin());
}

}  // namespace testing_support
