#include "track/test_drive/track_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/transform.h"
#include "track/race_track.h"
#include "vehicle/trelk_car_controller.h"

namespace track {

namespace {
constexpr int kBehind = 10, kWindow = 40;  // samples searched: 10 behind the hint to 29 ahead
}  // namespace

void TrackDriver::plan() {
    const auto& s = track->line().samples;
    const int n = int(s.size());
    speed_.assign(size_t(n), 70.0f);
    for (int i = 0; i < n; ++i) {
        const float k = std::abs(s[size_t(i)].curvature);
        if (k > 1e-5f) speed_[size_t(i)] = std::min(speed_[size_t(i)], std::sqrt(lateralGrip / k));
    }
    const float step = track->line().length / float(std::max(n - 1, 1));
    const int rounds = track->line().closed ? 2 : 1;
    for (int k = rounds * n - 2; k >= 0; --k) {
        const size_t i = size_t(k % n), next = size_t((k + 1) % n);
        if (!track->line().closed && int(i) == n - 1) continue;
        speed_[i] = std::min(speed_[i], std::sqrt(speed_[next] * speed_[next] + 2.0f * braking * step));
    }
    lineLength_ = track->line().length;
    lineSamples_ = n;
    groundX_.resize(size_t(n + kWindow));
    groundZ_.resize(size_t(n + kWindow));
    for (int i = 0; i < n + kWindow; ++i) {
        groundX_[size_t(i)] = s[size_t(i % n)].position.x;
        groundZ_[size_t(i)] = s[size_t(i % n)].position.z;
    }
    planned_ = &s;
}

namespace {

// Among `count` samples (x and z packed), the first of those nearest p across the ground,
// if it is nearer than bestD (which it then becomes); -1 otherwise. The same sample a plain
// scan in order with a strict "nearer" would end on: the squared distances are the same
// single-precision sums either way, and the first of the smallest wins a tie.
int firstNearer(const float* xs, const float* zs, int count, platform::Vec3 p, float& bestD) {
    float dd[kWindow];
    float smallest = bestD;
    int k = 0;
#if defined(__SSE2__)
    const __m128 px = _mm_set1_ps(p.x), pz = _mm_set1_ps(p.z);
    __m128 low = _mm_set1_ps(bestD);
    for (; k + 4 <= count; k += 4) {
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs + k), px), dz = _mm_sub_ps(_mm_loadu_ps(zs + k), pz);
        const __m128 d = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz));
        _mm_storeu_ps(dd + k, d);
        low = _mm_min_ps(low, d);  // a point off the map (NaN) leaves NaN: nothing is nearer
    }
    float lanes[4];
    _mm_storeu_ps(lanes, low);
    for (float lane : lanes) smallest = lane < smallest || lane != lane ? lane : smallest;
#endif
    for (; k < count; ++k) {
        const float dx = xs[k] - p.x, dz = zs[k] - p.z;
        dd[k] = dx * dx + dz * dz;
        if (dd[k] < smallest) smallest = dd[k];
    }
    if (!(smallest < bestD)) return -1;
    bestD = smallest;
    for (k = 0; dd[k] != smallest; ++k) {}
    return k;
}

}  // namespace

int TrackDriver::nearest(platform::Vec3 p, int hint) const {
    const int n = lineSamples_;
    int best = 0;
    float bestD = std::numeric_limits<float>::max();
    auto search = [&](int from, int count) {
        for (int done = 0; done < count; done += kWindow) {
            const int k = firstNearer(groundX_.data() + from + done, groundZ_.data() + from + done,
                                      std::min(kWindow, count - done), p, bestD);
            if (k >= 0) best = (from + done + k) % n;
        }
    };
    if (hint < 0) {
        search(0, n);
    } else if (track->line().closed) {
        // The packed samples go on past the last by a window's length, wrapping round the
        // circuit, so the window is one run in its own order.
        search(((hint - kBehind) % n + n) % n, kWindow);
    } else {
        const int from = std::max(hint - kBehind, 0);
        search(from, std::min(hint - kBehind + kWindow, n) - from);
    }
    return best;
}

void TrackDriver::inputStep(vehicle::Trelk_CarControllerV3& c) {
    if (!track || track->line().samples.size() < 3) return;
    const auto& s = track->line().samples;
    const int n = int(s.size());
    if (planned_ != &s || int(speed_.size()) != n) plan();
    const platform::Vec3 position = c.transform().position();
    const int previous = sample_;
    sample_ = nearest(position, sample_);
    if (track->line().closed && previous > 3 * n / 4 && sample_ < n / 4) ++laps_;
    along_ = s[size_t(sample_)].distance;
    if (previous < 0) startAlong_ = along_;

    const float v = c.speed / 3.6f;
    const platform::Vec3 forward = c.transform().forward();
    const platform::Vec3 front = position + forward * (wheelbase * 0.5f);
    const int at = nearest(front, sample_);
    const LineSample& line = s[size_t(at)];
    const platform::Vec3 target = line.position + line.right * track->racingLine()[size_t(at)];
    const float heading = glm::degrees(std::atan2(forward.x, forward.z));
    const float headingError = glm::radians(std::remainder(line.heading - heading, 360.0f));
    const float crossTrack = glm::dot(front - target, line.right);
    offLine_ = std::abs(crossTrack);
    const float bend = std::atan(wheelbase * line.curvature);
    const float pull = -std::atan(lineGain * crossTrack / (v + 2.0f));
    const float wheelAngle = glm::degrees(bend + headingError + pull);
    c.steerInput = c.steerAngle > 0.0f ? std::clamp(wheelAngle / c.steerAngle, -1.0f, 1.0f) : 0.0f;

    const bool finished = !track->line().closed && along_ > track->finishDistance() + 20.0f;
    const float planned = finished ? 0.0f : speed_[size_t(std::min(sample_ + 3, n - 1) % n)] * 3.6f;
    const float over = c.speed - planned;
    if (over > 2.0f) {
        c.gasInput = 0.0f;
        c.brakeInput = std::clamp(over / 15.0f, 0.1f, 0.8f);
    } else {
        c.brakeInput = 0.0f;
        const float lateral = v * v * std::abs(line.curvature) / lateralGrip;
        c.gasInput = std::min(std::clamp(0.4f - over / 5.0f, 0.0f, 1.0f), std::clamp(1.3f - 1.2f * lateral, 0.0f, 1.0f));
    }
    c.handbrakeInput = 0.0f;
}

}  // namespace track
