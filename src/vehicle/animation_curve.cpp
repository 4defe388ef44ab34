/*
 * Keeps keys sorted by time and evaluates a cubic through them. The constructor, addKey() and
 * setKey() each restore the order first and then call smoothTangents(), which needs sorted
 * neighbours to work out the slopes. evaluate() only reads the stored tangents, so a change to the
 * keys has to go through these steps before the curve is read.
 */
#include "vehicle/animation_curve.h"

#include <algorithm>

namespace vehicle {

AnimationCurve::AnimationCurve(std::initializer_list<Key> keys) : keys_(keys) {
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    smoothTangents();
}

int AnimationCurve::addKey(float time, float value) {
    // A key whose time is already present goes in after its equals. The index is worked out before
    // the insert, which may invalidate `at`.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    int index = int(at - keys_.begin());
    keys_.insert(at, Key{time, value, 0.0f, 0.0f, true});
    smoothTangents();
    return index;
}

void AnimationCurve::setKey(int index, float time, float value) {
    if (index < 0 || index >= int(keys_.size())) return;
    keys_[size_t(index)] = Key{time, value, 0.0f, 0.0f, false};
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    smoothTangents();
}

void AnimationCurve::smoothTangents() {
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        Key& k = keys_[i];
        if (!k.autoTangent) continue;
        float slope = 0.0f;
        if (i > 0 && i + 1 < n) {
            const Key& prev = keys_[i - 1];
            const Key& next = keys_[i + 1];
            // Keys (0, 0), (1, 5), (4, 8) give the middle one the slope 8 / 4 = 2. The span is 0
            // when all three share one time; the slope is then flat instead of a division by zero.
            const float span = next.time - prev.time;
            slope = span > 0.0f ? (next.value - prev.value) / span : 0.0f;
        }
        k.inTangent = k.outTangent = slope;
    }
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`: curves have a handful of keys, so a walk beats a search.
    // It stops at the last key at the latest, which lies after `time`.
    size_t next = 1;
    while (next + 1 < keys_.size() && !(time < keys_[next].time)) ++next;
    const Key& b = keys_[next];
    const Key& a = keys_[next - 1];
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor `span` on
    // both.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace vehicle
