#include "platform/render/mesh_library.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/log.h"
#include "platform/render/mesh_winding.h"
#include "platform/resources.h"

namespace platform::render {
namespace {

void triangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    n = len > 1e-9f ? n / len : Vec3(0, 1, 0);
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {n, n, n});
}

void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    triangle(m, a, b, c);
    triangle(m, a, c, d);
}

// A box between two corners, or a frustum when the top is narrower than the bottom.
void block(MeshData& m, Vec3 lo, Vec3 hi, float topInsetX = 0, float topInsetFront = 0, float topInsetBack = 0) {
    Vec3 b0(lo.x, lo.y, lo.z), b1(hi.x, lo.y, lo.z), b2(hi.x, lo.y, hi.z), b3(lo.x, lo.y, hi.z);
    Vec3 t0(lo.x + topInsetX, hi.y, lo.z + topInsetBack), t1(hi.x - topInsetX, hi.y, lo.z + topInsetBack);
    Vec3 t2(hi.x - topInsetX, hi.y, hi.z - topInsetFront), t3(lo.x + topInsetX, hi.y, hi.z - topInsetFront);
    // Every face turned out, (b - a) x (c - a) pointing away from the block, so the faces
    // turned away from the camera can be culled.
    quad(m, b0, b1, b2, b3);  // bottom
    quad(m, t0, t3, t2, t1);  // top
    quad(m, b0, t0, t1, b1);  // back
    quad(m, b2, t2, t3, b3);  // front
    quad(m, b1, t1, t2, b2);  // right
    quad(m, b3, t3, t0, b0);  // left
}

MeshData carBody() {
    MeshData m;
    // Narrower than the track of the wheels, so that they show beside it.
    block(m, {-0.74f, -0.2f, -2.15f}, {0.74f, 0.32f, 2.15f}, 0.04f, 0.3f, 0.1f);   // lower body
    block(m, {-0.66f, 0.32f, -1.3f}, {0.66f, 0.8f, 0.85f}, 0.1f, 0.55f, 0.35f);    // cabin
    return m;
}

// Bodies by class, on the same wheelbase (wheels 1.3 m before and behind the middle, the
// body's origin 0.25 m above the wheels' centres).
MeshData hatchBody() {
    MeshData m;
    // Short, with a tall cabin reaching back to a steep tail.
    block(m, {-0.74f, -0.2f, -1.8f}, {0.74f, 0.3f, 1.95f}, 0.04f, 0.4f, 0.04f);
    block(m, {-0.68f, 0.3f, -1.72f}, {0.68f, 0.92f, 0.75f}, 0.1f, 0.65f, 0.12f);
    return m;
}

MeshData saloonBody() {
    MeshData m;
    // Long, three boxes: bonnet, cabin in the middle, boot.
    block(m, {-0.76f, -0.2f, -2.35f}, {0.76f, 0.32f, 2.25f}, 0.04f, 0.3f, 0.12f);
    block(m, {-0.68f, 0.32f, -1.15f}, {0.68f, 0.8f, 0.8f}, 0.1f, 0.5f, 0.42f);
    return m;
}

MeshData coupeBody() {
    MeshData m;
    // Low and long, a long bonnet and a fastback roof running down to the tail.
    block(m, {-0.78f, -0.22f, -2.2f}, {0.78f, 0.22f, 2.3f}, 0.04f, 0.45f, 0.1f);
    block(m, {-0.64f, 0.22f, -1.75f}, {0.64f, 0.62f, 0.5f}, 0.12f, 0.6f, 1.15f);
    return m;
}

MeshData superBody() {
    MeshData m;
    // Wide and very low: a wedge nose, the cabin forward, a wing on posts at the back.
    block(m, {-0.86f, -0.3f, -2.15f}, {0.86f, 0.1f, 2.3f}, 0.06f, 0.9f, 0.05f);
    block(m, {-0.6f, 0.1f, -0.95f}, {0.6f, 0.46f, 0.95f}, 0.16f, 0.7f, 0.6f);
    block(m, {-0.5f, 0.1f, -2.05f}, {-0.42f, 0.36f, -1.95f});
    block(m, {0.42f, 0.1f, -2.05f}, {0.5f, 0.36f, -1.95f});
    block(m, {-0.84f, 0.36f, -2.2f}, {0.84f, 0.42f, -1.82f});
    return m;
}

MeshData cylinder(float radius, float width, int sides) {
    MeshData m;
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * float(M_PI) * float(i) / float(sides), a1 = 2 * float(M_PI) * float((i + 1) % sides) / float(sides);
        Vec3 p0(0, std::cos(a0) * radius, std::sin(a0) * radius), p1(0, std::cos(a1) * radius, std::sin(a1) * radius);
        Vec3 l(-width / 2, 0, 0), r(width / 2, 0, 0);
        quad(m, p0 + l, p1 + l, p1 + r, p0 + r);
        triangle(m, l, p1 + l, p0 + l);
        triangle(m, r, p0 + r, p1 + r);
    }
    return m;
}

std::string lastWord(const std::string& id) {
    auto slash = id.find_last_of("/\\");
    return slash == std::string::npos ? id : id.substr(slash + 1);
}

// Large geometry (a track's ground, its scenery) is put in order by square cells of the
// ground, so that each cell is one chunk the renderer can leave out when unseen.
constexpr float kCellSize = 48.0f;

void groupIntoCells(MeshData& m) {
    const size_t triangles = m.positions.size() / 3;
    std::vector<std::pair<std::pair<int, int>, size_t>> order(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        Vec3 c = (m.positions[t * 3] + m.positions[t * 3 + 1] + m.positions[t * 3 + 2]) / 3.0f;
        order[t] = {{int(std::floor(c.x / kCellSize)), int(std::floor(c.z / kCellSize))}, t};
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    MeshData sorted;
    const bool hasUvs = m.uvs.size() == m.positions.size();
    for (const auto& [cell, t] : order)
        for (size_t k = 0; k < 3; ++k) {
            sorted.positions.push_back(m.positions[t * 3 + k]);
            sorted.normals.push_back(m.normals[t * 3 + k]);
            if (hasUvs) sorted.uvs.push_back(m.uvs[t * 3 + k]);
        }
    sorted.cellStarts.push_back(0);
    for (size_t i = 1; i < order.size(); ++i)
        if (order[i].first != order[i - 1].first) sorted.cellStarts.push_back(int(i * 3));
    sorted.oneSided = m.oneSided;
    m = std::move(sorted);
}

// The haze is worked out per corner, so a face much larger than the ground's cells would
// wear the haze of its far corners all over: such faces are halved across their longest
// edge until no edge is longer than this.
constexpr float kLongestEdge = 48.0f;

void splitLongEdges(std::vector<Vec3>& corners, std::vector<Vec2>& uvs) {
    const bool hasUvs = uvs.size() == corners.size();
    std::vector<Vec3> out;
    std::vector<Vec2> outUvs;
    out.reserve(corners.size());
    struct Face {
        Vec3 p[3];
        Vec2 uv[3];
    };
    std::vector<Face> pending;
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        Face f{{corners[t], corners[t + 1], corners[t + 2]}, {}};
        if (hasUvs) f.uv[0] = uvs[t], f.uv[1] = uvs[t + 1], f.uv[2] = uvs[t + 2];
        pending.push_back(f);
        while (!pending.empty()) {
            Face face = pending.back();
            pending.pop_back();
            int longest = 0;
            float length = 0;
            for (int e = 0; e < 3; ++e) {
                const float l = glm::distance(face.p[e], face.p[(e + 1) % 3]);
                if (l > length) length = l, longest = e;
            }
            if (!(length > kLongestEdge)) {
                out.insert(out.end(), {face.p[0], face.p[1], face.p[2]});
                if (hasUvs) outUvs.insert(outUvs.end(), {face.uv[0], face.uv[1], face.uv[2]});
                continue;
            }
            // Halved at the middle of edge (a, b), keeping the turn: (a, m, c) and (m, b, c).
            const int a = longest, b = (longest + 1) % 3, c = (longest + 2) % 3;
            const Vec3 m = (face.p[a] + face.p[b]) * 0.5f;
            const Vec2 mUv = (face.uv[a] + face.uv[b]) * 0.5f;
            pending.push_back({{face.p[a], m, face.p[c]}, {face.uv[a], mUv, face.uv[c]}});
            pending.push_back({{m, face.p[b], face.p[c]}, {mUv, face.uv[b], face.uv[c]}});
        }
    }
    corners = std::move(out);
    if (hasUvs) uvs = std::move(outUvs);
}

}  // namespace

static MeshData builtInShape(const std::string& id);

MeshData builtInMesh(const std::string& id) {
    MeshData m = builtInShape(id);
    m.oneSided = true;
    return m;
}

static MeshData builtInShape(const std::string& id) {
    std::string word = lastWord(id);
    MeshData m;
    if (word == "Body") return carBody();
    if (word == "Hatch Body") return hatchBody();
    if (word == "Saloon Body") return saloonBody();
    if (word == "Coupe Body") return coupeBody();
    if (word == "Super Body") return superBody();
    if (word == "Wheel") return cylinder(0.34f, 0.26f, 14);
    if (word == "Cylinder") {
        // Upright, as a post or a turntable: the wheel's shape turned onto its end.
        MeshData side = cylinder(0.5f, 1.0f, 24);
        for (size_t i = 0; i + 2 < side.positions.size(); i += 3) {
            // Swapping two axes mirrors the shape: two corners change places to keep it facing out.
            auto turn = [](Vec3 p) { return Vec3(p.y, p.x, p.z); };
            triangle(m, turn(side.positions[i]), turn(side.positions[i + 2]), turn(side.positions[i + 1]));
        }
        return m;
    }
    if (word == "Plane") {
        quad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
        return m;
    }
    if (word != "Box") log::debug("renderer: no mesh '" + id + "'; drawn as a box");
    block(m, Vec3(-0.5f), Vec3(0.5f));
    return m;
}

MeshData MeshLibrary::load(const std::string& id) {
    std::string file = assetsDir_ + "/meshes/" + id + ".json";
    if (id.find("..") != std::string::npos || !std::filesystem::exists(file)) return builtInMesh(id);
    auto data = readJsonFile(file);
    MeshData m;
    if (data && data->contains("positions") && data->contains("triangles")) {
        try {
            auto p = (*data)["positions"].get<std::vector<float>>();
            auto t = (*data)["triangles"].get<std::vector<int>>();
            auto at = [&](int i) { return Vec3(p[size_t(i) * 3], p[size_t(i) * 3 + 1], p[size_t(i) * 3 + 2]); };
            for (size_t k = 0; k + 2 < t.size(); k += 3) {
                if (std::max({t[k], t[k + 1], t[k + 2]}) * 3 + 2 >= int(p.size()) || std::min({t[k], t[k + 1], t[k + 2]}) < 0)
                    throw std::runtime_error("a triangle names a point that is not there");
                triangle(m, at(t[k]), at(t[k + 1]), at(t[k + 2]));
            }
            return m;
        } catch (const std::exception& e) {
            log::error("renderer: mesh " + file + " is malformed (" + e.what() + "); drawn as its built-in shape");
        }
    } else if (data) {
        log::error("renderer: mesh " + file + " needs \"positions\" and \"triangles\"");
    }
    return builtInMesh(id);
}

const GpuMesh& MeshLibrary::mesh(const std::string& id) {
    auto it = meshes_.find(id);
    if (it != meshes_.end()) return it->second;
    return meshes_.emplace(id, upload(load(id))).first->second;
}

const GpuMesh& MeshLibrary::geometry(const std::shared_ptr<const std::vector<Vec3>>& points,
                                     const std::shared_ptr<const std::vector<Vec2>>& uvs) {
    auto it = geometries_.find(points.get());
    if (it != geometries_.end() && !it->second.first.expired()) return it->second.second;
    if (it != geometries_.end()) {  // an old geometry at the same address: drop its buffers
        glDeleteBuffers(1, &it->second.second.vbo);
        glDeleteVertexArrays(1, &it->second.second.vao);
        geometries_.erase(it);
    }
    std::vector<Vec3> corners(points->begin(), points->begin() + long(points->size() / 3 * 3));
    std::vector<Vec2> cornerUvs;
    if (uvs && uvs->size() == points->size()) cornerUvs.assign(uvs->begin(), uvs->begin() + long(corners.size()));
    MeshData data;
    data.oneSided = orientForCulling(corners, cornerUvs);
    splitLongEdges(corners, cornerUvs);
    for (size_t i = 0; i + 2 < corners.size(); i += 3) triangle(data, corners[i], corners[i + 1], corners[i + 2]);
    data.uvs = std::move(cornerUvs);
    groupIntoCells(data);
    return geometries_.emplace(points.get(), std::pair(std::weak_ptr(points), upload(data))).first->second.second;
}

GpuMesh MeshLibrary::upload(const MeshData& data) {
    const bool hasUvs = data.uvs.size() == data.positions.size() && !data.uvs.empty();
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * 8);
    GpuMesh gpu;
    gpu.low = data.positions.empty() ? Vec3(0) : data.positions.front();
    gpu.high = gpu.low;
    for (size_t i = 0; i < data.positions.size(); ++i) {
        auto p = data.positions[i], n = data.normals[i];
        Vec2 uv = hasUvs ? data.uvs[i] : Vec2(0);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        gpu.low = glm::min(gpu.low, p);
        gpu.high = glm::max(gpu.high, p);
    }
    gpu.hasUvs = hasUvs;
    gpu.oneSided = data.oneSided;
    gpu.vertexCount = int(data.positions.size());
    std::vector<int> starts = data.cellStarts.empty() ? std::vector<int>{0} : data.cellStarts;
    starts.push_back(gpu.vertexCount);
    for (size_t c = 0; c + 1 < starts.size(); ++c) {
        MeshChunk chunk{starts[c], starts[c + 1] - starts[c]};
        if (chunk.count <= 0) continue;
        Vec3 lo = data.positions[size_t(chunk.first)], hi = lo;
        for (int i = chunk.first; i < chunk.first + chunk.count; ++i) {
            lo = glm::min(lo, data.positions[size_t(i)]);
            hi = glm::max(hi, data.positions[size_t(i)]);
        }
        chunk.centre = (lo + hi) * 0.5f;
        chunk.radius = glm::length(hi - lo) * 0.5f;
        gpu.chunks.push_back(chunk);
    }
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), (void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), (void*)(6 * sizeof(float)));
    return gpu;
}

MeshLibrary::~MeshLibrary() {
    for (auto& [id, m] : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (auto& [key, entry] : geometries_) {
        glDeleteBuffers(1, &entry.second.vbo);
        glDeleteVertexArrays(1, &entry.second.vao);
    }
}

}  // namespace platform::render
