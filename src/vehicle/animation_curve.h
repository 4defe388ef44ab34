#pragma once
// A smooth curve through keys (time, value), as the gear torque curves use: cubic Hermite
// pieces between keys, flat before the first key and after the last. Keys added with
// addKey() get automatic smooth tangents (the slope between their neighbours; flat at the
// ends), recomputed as neighbours arrive; a key set with setKey() keeps flat tangents.
#include <vector>

namespace vehicle {

class AnimationCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
        bool autoTangent = true;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::initializer_list<Key> keys);

    // Inserts a key in time order; returns its index.
    int addKey(float time, float value);
    // Replaces key `index` with a flat-tangent key (the index is kept when the time order allows).
    void setKey(int index, float time, float value);
    void clear() { keys_.clear(); }

    float evaluate(float time) const;
    const std::vector<Key>& keys() const { return keys_; }
    int length() const { return int(keys_.size()); }

private:
    void smoothTangents();
    std::vector<Key> keys_;
};

}  // namespace vehicle
