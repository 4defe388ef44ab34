#pragma once
// A navigation mesh: the drivable surface as convex polygons, built from triangles in
// square tiles, and path queries over it. Only the .cpp files see Recast and Detour.
//
//   NavMeshGeometry geometry;           // world-space triangles, each walkable or not
//   auto mesh = NavMesh::build(geometry, NavMeshSettings{});
//   auto path = mesh->findPath(from, to);   // corners from `from` to `to`, empty when none
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math.h"

namespace platform {

// What the mesh is built for: the size of the agents and the grid it is rasterised on.
// Changing any value changes `fingerprint()`, so cached meshes built otherwise are rebuilt.
struct NavMeshSettings {
    float cellSize = 0.5f;        // metres across a grid cell
    float cellHeight = 0.2f;      // metres per height step
    float agentRadius = 1.0f;     // the walkable area keeps this far from edges
    float agentHeight = 1.0f;     // clearance needed under anything overhead
    float agentClimb = 0.6f;      // a step up or down an agent still takes (kerbs)
    float maxSlopeDegrees = 45.0f;
    int tileCells = 128;          // cells along a tile's side

    uint64_t fingerprint() const;
};

// Triangles in world space. A walkable triangle is surface (if not too steep); one that is
// not walkable only blocks (an obstacle standing on the surface cuts a hole in it).
struct NavMeshGeometry {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;   // three per triangle
    std::vector<uint8_t> walkable;   // one per triangle

    void add(const std::vector<Vec3>& worldPoints, const std::vector<uint32_t>& triangles, bool isWalkable);
    size_t triangleCount() const { return indices.size() / 3; }
    // A hash of every vertex, index and flag: two geometries with the same hash are taken
    // as the same surface.
    uint64_t hash() const;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null (with a log line) when the geometry holds no walkable surface or Detour refuses it.
    static std::unique_ptr<NavMesh> build(const NavMeshGeometry& geometry, const NavMeshSettings& settings);
    // The mesh as bytes, and back; `fromBytes` gives null for bytes it cannot read.
    std::vector<uint8_t> toBytes() const;
    static std::unique_ptr<NavMesh> fromBytes(const std::vector<uint8_t>& bytes);

    // The corners of the shortest path over the surface, first `from` (on the mesh) and last
    // `to` (or the reachable point nearest to it); empty when either end is off the mesh.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;
    // The surface point nearest to `point` within `reach` metres sideways (and twice that up
    // and down).
    std::optional<Vec3> nearestPoint(Vec3 point, float reach = 2.0f) const;

    int tileCount() const;
    int polygonCount() const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
