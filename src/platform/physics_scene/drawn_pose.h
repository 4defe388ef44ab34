#pragma once
// Where a window draws a moving body while game time lies between two physics steps.
//
// The physics step is longer than a frame, so some frames have no step at all: drawn at its
// last physics pose a fast car would stand still for a frame and then jump. Instead, after
// the frame's steps the object is put between the body's poses before and after the last
// step, by the share of a step that game time has run past it; before the next steps it is
// put back exactly where physics had it, so the simulation never sees the drawn pose.
//
// A pose game code gave the object meanwhile (a reset, a respawn) always wins: such an object
// is not drawn between steps, and the body takes it over at the next step as a teleport.
// Kinematic and sleeping bodies are drawn where they are.
#include "platform/math.h"

namespace platform {

namespace physics { class RigidBody; }
class Rigidbody;

class DrawnPose {
public:
    // Around one physics step of the body (a window only).
    void noteStepStart(const physics::RigidBody& body);
    void noteStepEnd(const physics::RigidBody& body);
    // The body was made, remade or taken out: no step to draw between until the next one.
    void forgetSteps() { stepped_ = stepping_ = false; }

    // Keeps the object's pose to be put back later, unless game code moved it since physics
    // (or the last drawing) placed it. Call for every body before moving any.
    void hold(Rigidbody& rb);
    // Parents first: puts a held object between the step's two poses.
    void drawBetweenSteps(Rigidbody& rb, float share);
    // After all bodies are placed: the pose written, so a later move by game code shows.
    void rememberDrawn(Rigidbody& rb);
    // Puts a held object back exactly where physics had it; of a pose game code gave it
    // meanwhile, what was given stays. Note every body's moves before putting any back.
    void noteMoves(const Rigidbody& rb);
    void putBack(Rigidbody& rb);
    bool held() const { return held_; }

    // While drawn between steps, a world point, rotation or direction taken from the body's
    // physics pose (a wheel's, a contact's) as seen on the drawn body; unchanged otherwise.
    bool drawn() const { return drawn_; }
    Vec3 point(Vec3 physicsPoint) const { return drawn_ ? drawnPosition_ + toDrawn_ * (physicsPoint - physicsPosition_) : physicsPoint; }
    Quat rotation(Quat physicsRotation) const { return drawn_ ? toDrawn_ * physicsRotation : physicsRotation; }
    Vec3 direction(Vec3 physicsDirection) const { return drawn_ ? toDrawn_ * physicsDirection : physicsDirection; }

private:
    Vec3 beforePosition_{0.0f}, physicsPosition_{0.0f}, drawnPosition_{0.0f};
    Quat beforeRotation_ = identityRotation(), physicsRotation_ = identityRotation();
    Quat toDrawn_ = identityRotation();   // drawn rotation times the inverse of the physics one
    bool stepping_ = false;   // a step began with the body free to move
    bool stepped_ = false;    // the poses before and after the last step are known
    bool held_ = false;
    bool drawn_ = false;
    bool moved_ = false, turned_ = false;   // by game code since the drawing
    // What is put back: the object's own pose under its parent and the pose last written.
    Vec3 heldLocalPosition_{0.0f}, heldWrittenPosition_{0.0f};
    Quat heldLocalRotation_ = identityRotation(), heldWrittenRotation_ = identityRotation();
};

// Between two rotations by `share`, the short way round.
Quat rotationBetween(Quat from, Quat to, float share);

}  // namespace platform
