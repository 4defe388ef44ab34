#pragma once
// Skid marks: dark strips laid on the road under the wheels that slide, kept in a ring of
// a fixed number of pieces (the oldest is written over) and fading away with age.
#include <array>
#include <map>
#include <vector>

#include "platform/math.h"

namespace platform::fx {

struct SkidPiece {
    std::array<Vec3, 4> corners;  // from the trail's previous point (left, right) to this one (right, left)
    float bornAt = 0;             // s, the effects clock
    float strength = 1;           // 0..1 darkness at birth
};

class SkidMarkBuffer {
public:
    static constexpr float kFadeSeconds = 25.0f;
    static constexpr float kPieceLength = 0.3f;  // m a wheel travels before a new piece is laid

    explicit SkidMarkBuffer(int capacity = 512) { setCapacity(capacity); }

    // Keeps the newest pieces when it shrinks.
    void setCapacity(int capacity);
    int capacity() const { return capacity_; }

    // A trail for one wheel.
    int newTrail() { return nextTrail_++; }
    // The wheel of `trail` slides at `point` on ground of normal `normal`; `across` points to
    // its side. The first mark of a trail only remembers where it starts; each later one at
    // least kPieceLength further lays a piece from there.
    void mark(int trail, Vec3 point, Vec3 normal, Vec3 across, float width, float strength, float now);
    // The wheel stopped sliding (or left the ground): its next mark starts a new strip.
    void lift(int trail) { ends_.erase(trail); }
    void clear();

    // The pieces, oldest first.
    std::vector<const SkidPiece*> pieces() const;
    int size() const { return count_; }
    // How dark a piece shows at `now`: its strength fading to 0 over kFadeSeconds.
    static float alpha(const SkidPiece& piece, float now);

private:
    struct End {
        Vec3 point, left, right;
    };
    std::vector<SkidPiece> ring_;
    int capacity_ = 0, head_ = 0, count_ = 0;  // head_: where the next piece goes
    int nextTrail_ = 0;
    std::map<int, End> ends_;
};

}  // namespace platform::fx
