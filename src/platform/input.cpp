/*
 * Collects device events in queues between frames; beginFrame then sorts them into the state that
 * the getters read. Presses, releases, typed text and pointer movement last one frame, while held
 * keys, pointers that are down, last positions and axis values carry over. Axis values skip the
 * queues and apply as soon as they are set.
 */
#include "platform/input.h"

namespace platform {

void Input::pointer(PointerPhase phase, Vec2 position, int id) { queued_.push_back({phase, position, id}); }
void Input::keyDown(std::string_view key) { queuedKeys_.emplace_back(std::string(key), true); }
void Input::keyUp(std::string_view key) { queuedKeys_.emplace_back(std::string(key), false); }
void Input::setAxis(std::string_view axis, float value) { axes_[std::string(axis)] = value; }
void Input::setAxisKeys(std::string_view axis, std::vector<std::string> negative, std::vector<std::string> positive) {
    axisKeys_[std::string(axis)] = {std::move(negative), std::move(positive)};
}
void Input::text(std::string_view typed) { queuedText_ += typed; }
void Input::composition(std::string_view composing) { queuedComposition_ = std::string(composing); }

void Input::consumeKeyDown(std::string_view key) {
    if (auto it = pressedThisFrame_.find(key); it != pressedThisFrame_.end()) pressedThisFrame_.erase(it);
}

// Adds held keys to the set value, then clamps: 0.5 with a positive key held is 1.5 and gives 1.
// Keys held on both sides cancel out.
float Input::getAxis(std::string_view axis) const {
    auto it = axes_.find(axis);
    float value = it == axes_.end() ? 0.0f : it->second;
    // Keys steer too, for desktop play.
    if (auto keys = axisKeys_.find(axis); keys != axisKeys_.end()) {
        auto anyHeld = [&](const std::vector<std::string>& names) {
            for (const auto& k : names)
                if (getKey(k)) return true;
            return false;
        };
        if (anyHeld(keys->second.negative)) value -= 1;
        if (anyHeld(keys->second.positive)) value += 1;
    }
    return glm::clamp(value, -1.0f, 1.0f);
}

Vec2 Input::pointerPosition(int id) const {
    auto it = lastPosition_.find(id);
    return it == lastPosition_.end() ? Vec2(0) : it->second;
}

Vec2 Input::pointerDelta(int id) const {
    auto it = frameDelta_.find(id);
    return it == frameDelta_.end() ? Vec2(0) : it->second;
}

void Input::beginFrame() {
    pressedThisFrame_.clear();
    releasedThisFrame_.clear();
    frameDelta_.clear();
    for (auto& [key, down] : queuedKeys_) {
        if (down) {
            // A repeated down for a key already held is no new press. A down and an up queued
            // together show as both pressed and released, with the key no longer held.
            if (!held_.count(key)) pressedThisFrame_.insert(key);
            held_.insert(key);
        } else {
            if (held_.erase(key)) releasedThisFrame_.insert(key);
        }
    }
    queuedKeys_.clear();
    frameText_ = std::move(queuedText_);
    queuedText_.clear();
    frameComposition_ = std::move(queuedComposition_);
    // A moved-from optional still holds a value, so without the reset later frames would keep
    // reporting a composition change.
    queuedComposition_.reset();
    frameEvents_ = std::move(queued_);
    queued_.clear();
    for (auto& e : frameEvents_) {
        auto last = lastPosition_.count(e.id) ? lastPosition_[e.id] : e.position;
        switch (e.phase) {
            case PointerPhase::Down: pointersDown_[e.id] = e.position; break;
            case PointerPhase::Move:
                // Moves add up: down at (10, 10), then moves to (13, 10) and (15, 14), give (5,
                // 4).
                if (pointersDown_.count(e.id)) frameDelta_[e.id] += e.position - last;
                break;
            case PointerPhase::Up: pointersDown_.erase(e.id); break;
        }
        lastPosition_[e.id] = e.position;
    }
}

}  // namespace platform
