#pragma once
// Path-finding agents on a navigation mesh (Detour's crowd): each follows the shortest path
// to its target, avoiding the others, and reports the velocity it wants. The agents' bodies
// are moved by someone else (a car): `place` puts an agent where its body is before each update.
#include <memory>

#include "platform/math.h"

namespace platform {

class NavMesh;

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;
};

class NavCrowd {
public:
    NavCrowd(const NavMesh& mesh, int capacity, float maxRadius);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool valid() const;
    int capacity() const { return capacity_; }
    // The new agent's id, or -1 when the crowd is full.
    int add(Vec3 position, const NavAgentParams& params);
    void remove(int id);
    // Moves the agent to `position` (along the surface when near, else straight there,
    // planning its path again).
    void place(int id, Vec3 position);
    void setTarget(int id, Vec3 target);
    void update(float dt);
    // The velocity the agent wants, after avoiding the others; zero when it has no path.
    Vec3 desiredVelocity(int id) const;
    bool onMesh(int id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int capacity_;
};

}  // namespace platform
