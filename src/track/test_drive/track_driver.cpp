#include "track/test_drive/track_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/transform.h"
#include "track/race_track.h"
#include "vehicle/trelk_car_controller.h"

namespace track {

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
    groundX_.resize(size_t(n));
    groundZ_.resize(size_t(n));
    for (int i = 0; i < n; ++i) groundX_[size_t(i)] = s[size_t(i)].position.x, groundZ_[size_t(i)] = s[size_t(i)].position.z;
    planned_ = &s;
}

namespace {

// Squared distances across the ground first, in blocks the compiler can vectorise, then the
// first smallest, so a tie goes to the sample a plain scan in the same order would pick.
void nearestIn(const std::vector<float>& xs, const std::vector<float>& zs, platform::Vec3 p, int from, int to,
               int& best, float& bestD) {
    constexpr int kBlock = 64;
    float dd[kBlock];
    for (int start = from; start < to; start += kBlock) {
        const int count = std::min(kBlock, to - start);
        const float* x = xs.data() + start;
        const float* z = zs.data() + start;
        for (int k = 0; k < count; ++k) {
            const float dx = x[k] - p.x, dz = z[k] - p.z;
            dd[k] = dx * dx + dz * dz;
        }
        for (int k = 0; k < count; ++k)
            if (dd[k] < bestD) bestD = dd[k], best = start + k;
    }
}

}  // namespace

int TrackDriver::nearest(platform::Vec3 p, int hint) const {
    const int n = int(groundX_.size());
    int best = 0;
    float bestD = std::numeric_limits<float>::max();
    if (hint < 0) {
        nearestIn(groundX_, groundZ_, p, 0, n, best, bestD);
    } else if (track->line().closed) {
        // The window in its order round the circuit: from its start to the end of the line,
        // then on from the first sample.
        int at = ((hint - 10) % n + n) % n;
        for (int left = 40; left > 0; at = 0) {
            const int count = std::min(left, n - at);
            nearestIn(groundX_, groundZ_, p, at, at + count, best, bestD);
            left -= count;
        }
    } else {
        nearestIn(groundX_, groundZ_, p, std::max(hint - 10, 0), std::min(hint + 30, n), best, bestD);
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
