/*
 * Lays strips of four-cornered pieces into a ring shared by the trails. mark joins a trail's
 * remembered end to the new point, and pieces reads the ring back in age order.
 */
#include "platform/render/effects/skid_marks.h"

#include <algorithm>

namespace platform::fx {

void SkidMarkBuffer::setCapacity(int capacity) {
    capacity = std::max(capacity, 1);
    if (capacity == capacity_) return;
    std::vector<SkidPiece> kept;
    // Copied out first, because these pointers lead into the ring that is reassigned below.
    for (const SkidPiece* p : pieces()) kept.push_back(*p);
    if (int(kept.size()) > capacity) kept.erase(kept.begin(), kept.begin() + (int(kept.size()) - capacity));
    capacity_ = capacity;
    ring_.assign(size_t(capacity_), SkidPiece{});
    count_ = int(kept.size());
    for (int i = 0; i < count_; ++i) ring_[size_t(i)] = kept[size_t(i)];
    // A full ring wraps to slot 0, which then holds the oldest piece.
    head_ = count_ % capacity_;
}

void SkidMarkBuffer::clear() {
    count_ = head_ = 0;
    ends_.clear();
}

void SkidMarkBuffer::mark(int trail, Vec3 point, Vec3 normal, Vec3 across, float width, float strength, float now) {
    // Across the wheel, in the ground's plane.
    Vec3 side = across - normal * glm::dot(across, normal);
    // If `across` is parallel to the normal nothing is left to normalise, so world X stands in.
    side = glm::length(side) > 1e-5f ? glm::normalize(side) * (width * 0.5f) : Vec3(width * 0.5f, 0, 0);
    const End here{point, point - side, point + side};
    auto it = ends_.find(trail);
    if (it == ends_.end()) {
        ends_.emplace(trail, here);
        return;
    }
    // The stored end stays put on a short move, so slow sliding adds up until a piece is due.
    if (glm::distance(it->second.point, point) < kPieceLength) return;
    SkidPiece& piece = ring_[size_t(head_)];
    // Reusing the previous end's corners leaves no gap between neighbouring pieces.
    piece.corners = {it->second.left, it->second.right, here.right, here.left};
    piece.bornAt = now;
    piece.strength = std::clamp(strength, 0.0f, 1.0f);
    head_ = (head_ + 1) % capacity_;
    count_ = std::min(count_ + 1, capacity_);
    it->second = here;
}

std::vector<const SkidPiece*> SkidMarkBuffer::pieces() const {
    std::vector<const SkidPiece*> out;
    out.reserve(size_t(count_));
    // With capacity 4, head 1 and count 4 the order is 1, 2, 3, 0.
    const int first = (head_ - count_ + capacity_) % std::max(capacity_, 1);
    for (int i = 0; i < count_; ++i) out.push_back(&ring_[size_t((first + i) % capacity_)]);
    return out;
}

float SkidMarkBuffer::alpha(const SkidPiece& piece, float now) {
    // Strength 0.8 after 10 of the 25 seconds shows as 0.48.
    return piece.strength * std::clamp(1.0f - (now - piece.bornAt) / kFadeSeconds, 0.0f, 1.0f);
}

}  // namespace platform::fx
