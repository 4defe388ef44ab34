#pragma once
// Meshes by id, on the graphics card. An id names a data file under assets/meshes/
// ("Cars/Wheel" is assets/meshes/Cars/Wheel.json: "positions" [x, y, z, ...] and
// "triangles" [i, j, k, ...]); ids without a file get a built-in low-poly shape by their
// last word: "Body" a car body ("Hatch Body", "Saloon Body", "Coupe Body", "Super Body" the
// bodies by class), "Wheel" a wheel, "Box", "Plane", "Cylinder"; anything else a unit box
// (logged once).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform::render {

struct MeshData {
    std::vector<Vec3> positions;  // three per triangle, flat shaded
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;        // empty, or one per position
    std::vector<int> cellStarts;  // where each chunk begins, in order; empty: one chunk
    // Every face is seen only from the side its normal (b - a) x (c - a) points to, so the
    // faces turned away from the camera may be culled (the built-in shapes face out; a mesh
    // file's winding is not known, so it is drawn with both sides).
    bool oneSided = false;
};

// A run of a mesh's vertices that lie together, with the sphere around them (own space),
// so that what the camera cannot see is not drawn.
struct MeshChunk {
    int first = 0, count = 0;
    Vec3 centre{0};
    float radius = 0;
};

struct GpuMesh {
    unsigned vao = 0, vbo = 0;
    int vertexCount = 0;
    bool hasUvs = false;
    bool oneSided = false;  // see MeshData
    Vec3 low{0}, high{0};  // bounds in the mesh's own space
    std::vector<MeshChunk> chunks;  // cover every vertex once
};

MeshData builtInMesh(const std::string& id);

class MeshLibrary {
public:
    explicit MeshLibrary(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    const GpuMesh& mesh(const std::string& id);
    // Geometry made by code, uploaded once per geometry object; `uvs` may be null.
    const GpuMesh& geometry(const std::shared_ptr<const std::vector<Vec3>>& trianglePoints,
                            const std::shared_ptr<const std::vector<Vec2>>& uvs = nullptr);

private:
    MeshData load(const std::string& id);
    static GpuMesh upload(const MeshData& data);
    std::string assetsDir_;
    std::map<std::string, GpuMesh> meshes_;
    std::map<const void*, std::pair<std::weak_ptr<const std::vector<Vec3>>, GpuMesh>> geometries_;
};

}  // namespace platform::render
