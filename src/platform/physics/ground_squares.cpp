// The ground grid's squares: the lists a short, steep ray (a wheel's) reads instead of its
// whole cell. See detail/ground_index.h.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/physics/detail/ground_index.h"

namespace platform::physics::detail {

namespace {

constexpr float kSquareSize = 1.0f;      // m wanted; a cell holds a whole number of them
constexpr int kMostSquaresPerSide = 16;
// A triangle gets edges (may be passed over by its edges) only if it is no steeper than this
// (|normal.y| at least); a ray reads a square only if it is within 30° of the vertical
// (GroundIndex::squareOf). Between them the ray meets such a triangle at least 10° off its
// plane, so the full test's rounding moves the point it accepts by far less than the margin.
constexpr float kFlatEnoughNormalY = 0.64f;   // 50° slope

using Edges = SquareEdges;

// The triangle's edges on the ground plane, facing out, each limit pushed out by margin.
Edges edgesOf(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal, float margin) {
    Edges edges;
    if (!(std::fabs(normal.y) >= kFlatEnoughNormalY)) return edges;
    const glm::vec2 p[3] = {{a.x, a.z}, {b.x, b.z}, {c.x, c.z}};
    const glm::vec2 ab = p[1] - p[0], ac = p[2] - p[0];
    const float turn = ab.x * ac.y - ab.y * ac.x > 0.0f ? 1.0f : -1.0f;  // counter-clockwise in (x, z): +1
    for (int k = 0; k < 3; ++k) {
        const glm::vec2 from = p[k], to = p[(k + 1) % 3];
        glm::vec2 out = turn * glm::vec2(to.y - from.y, -(to.x - from.x));
        const float length = glm::length(out);
        if (!(length > 0.0f)) return Edges{};
        out /= length;
        edges.x[k] = out.x;
        edges.z[k] = out.y;
        edges.limit[k] = glm::dot(out, from) + margin;
    }
    return edges;
}

// Whether every corner of the box x0..x1, z0..z1 lies outside one of the edges.
bool boxOutside(const Edges& e, float x0, float z0, float x1, float z1) {
    for (int k = 0; k < 3; ++k) {
        const auto out = [&](float x, float z) { return e.x[k] * x + e.z[k] * z > e.limit[k]; };
        if (out(x0, z0) && out(x1, z0) && out(x0, z1) && out(x1, z1)) return true;
    }
    return false;
}

}  // namespace

void GroundIndex::prepareSquares() {
    squaresPerSide_ = std::clamp(int(std::lround(cellSize_ / kSquareSize)), 1, kMostSquaresPerSide);
    squareSize_ = cellSize_ / float(squaresPerSide_);
    inverseCellSize_ = 1.0f / cellSize_;
    // Far from the origin floats are coarser: keep the margin well above their rounding there.
    const float reach = std::max({std::fabs(origin_.x), std::fabs(origin_.y), std::fabs(origin_.x + float(nx_) * cellSize_),
                                  std::fabs(origin_.y + float(nz_) * cellSize_)});
    squareMargin_ = std::max(0.01f, 1e-5f * reach);
    insideCell_ = squareMargin_ / cellSize_;
    squaresOf_.assign(std::size_t(nx_) * std::size_t(nz_), kNoSquares);
    squareStart_.clear();
    squareItems_.clear();
}

void GroundIndex::buildSquares(std::size_t cell, int i, int j) {
    const int n = squaresPerSide_;
    const float m = squareMargin_;
    // Each square's box, pushed out by the margin, along x and along z.
    float x0[kMostSquaresPerSide], x1[kMostSquaresPerSide], z0[kMostSquaresPerSide], z1[kMostSquaresPerSide];
    for (int a = 0; a < n; ++a) {
        x0[a] = origin_.x + float(i * n + a) * squareSize_ - m, x1[a] = x0[a] + squareSize_ + 2.0f * m;
        z0[a] = origin_.y + float(j * n + a) * squareSize_ - m, z1[a] = z0[a] + squareSize_ + 2.0f * m;
    }
    squareScratch_.clear();
    squareEdges_.clear();
    for (std::uint32_t k = all_.start[cell]; k < all_.start[cell + 1]; ++k) {
        const CellItem& entry = all_.items[k];
        Edges edges;
        if (entry.item < triangles_.size()) {
            const Triangle& t = triangles_[entry.item];
            edges = edgesOf(t.a, t.a + t.edge1, t.a + t.edge2, t.normal, m);
        }
        // The squares the item's bounds reach, within the cell.
        const auto range = [&](float lo, float hi, float origin, int cellIndex, int& first, int& last) {
            first = std::max(floorToInt((lo - m - origin) / squareSize_) - cellIndex * n - 1, 0);
            last = std::min(floorToInt((hi + m - origin) / squareSize_) - cellIndex * n + 1, n - 1);
        };
        int a0, a1, b0, b1;
        range(entry.lo.x, entry.hi.x, origin_.x, i, a0, a1);
        range(entry.lo.z, entry.hi.z, origin_.y, j, b0, b1);
        const auto edgesAt = std::uint32_t(squareEdges_.size());
        bool listed = false;
        for (int b = b0; b <= b1; ++b) {
            if (entry.hi.z < z0[b] || entry.lo.z > z1[b]) continue;
            for (int a = a0; a <= a1; ++a) {
                if (entry.hi.x < x0[a] || entry.lo.x > x1[a]) continue;
                if (boxOutside(edges, x0[a], z0[b], x1[a], z1[b])) continue;
                squareScratch_.push_back({std::uint32_t(b * n + a), k, edgesAt});
                listed = true;
            }
        }
        if (listed) squareEdges_.push_back(edges);
    }
    // By square (a counting sort), each square's items in the cell's order.
    squaresOf_[cell] = std::uint32_t(squareStart_.size());
    const std::size_t base = squareItems_.size(), first = squareStart_.size();
    squareStart_.resize(first + std::size_t(n) * std::size_t(n) + 1, 0);
    std::uint32_t* start = &squareStart_[first];
    for (const SquareEntry& e : squareScratch_) ++start[e.square + 1];
    start[0] = std::uint32_t(base);
    for (int square = 0; square < n * n; ++square) start[square + 1] += start[square];
    squareItems_.resize(base + squareScratch_.size());
    std::vector<std::uint32_t>& fill = squareFill_;
    fill.assign(start, start + n * n);
    for (const SquareEntry& e : squareScratch_) {
        const CellItem& entry = all_.items[e.entry];
        const Edges& edges = squareEdges_[e.edges];
        squareItems_[fill[e.square]++] = {entry.lo, entry.hi, entry.item, entry.layers, edges.x, edges.z, edges.limit};
    }
}

}  // namespace platform::physics::detail
