// The race car controller's per-frame driver side: idle, direction changes, automatic
// shifting, the gear change itself, the clutch and the reversing sound.
#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "vehicle/car_math.h"
#include "vehicle/trelk_car_controller.h"

namespace vehicle {

void Trelk_CarControllerV3::gearbox() {
    idleInput = engineRunning ? lerp01(1.0f, 0.0f, engineRPM / minEngineRPM) : 0.0f;

    // Reverse is engaged by holding the brake at a standstill (the player's inputs never
    // hold it, so only other drivers back up this way).
    // The car's forward speed reads its world rotation, so it is read only when a pedal and
    // the gearbox's state could make a change of direction.
    if (!AIController && !changingGear && automaticGearbox()) {
        const float pedal = brakeInput;
        if (pedal > 0.9f && canGoReverseNow && direction != -1) {
            if (localForwardVelocity() < 1.0f) ChangingGear(-1);
        } else if (pedal < 0.1f && direction == -1) {
            if (localForwardVelocity() > -1.0f) ChangingGear(0);
        }
    }

    const auto& speeds = gearTables_.gearSpeed;
    if (settings_->useAutomaticGear && !speeds.empty()) {
        const int gear = std::clamp(currentGear, 0, int(speeds.size()) - 1);
        if (gear < totalGears - 1 && gear + 1 < int(speeds.size()) && !changingGear && speed >= 0.7f * speeds[size_t(gear)] &&
            FrontLeftWheelCollider->rpm > 0.0f && !(semiAutomaticGear && direction == -1))
            ChangingGear(gear + 1);
        else if (gear > 0 && !changingGear && speed < 0.5f * speeds[size_t(gear - 1)] && direction != -1)
            ChangingGear(gear - 1);
    }
    reversingSound();
}

void Trelk_CarControllerV3::ChangingGear(int gear) {
    changingGear = true;
    const auto& clips = settings_->gearShiftingClips;
    if (gearShiftingSound && !clips.empty()) {
        gearShiftingSound->setVolume(1.0f);
        // One clip needs no draw from the game's random numbers (a sound must not change the race).
        const size_t pick = clips.size() == 1 ? 0 : size_t(engine().random().range(0, int(clips.size())));
        gearShiftingSound->playOneShot(clips[pick]);
    }
    pendingGear_ = gear;
    gearChangeDue_ = engine().time().time + gearShiftingDelay;
}

void Trelk_CarControllerV3::finishGearChange() {
    if (pendingGear_ == -1) {
        currentGear = 0;
        direction = -1;
    } else {
        currentGear = pendingGear_;
        direction = 1;
    }
    changingGear = false;
}

void Trelk_CarControllerV3::clutch() {
    const float dt = float(engine().time().deltaTime);
    const float throttle = effectiveThrottle();
    if (speed <= 10.0f && !cutGas) {
        // Pulling away: the clutch bites as the rear wheels pick up speed.
        const float rearSpeed = (RearLeftWheelCollider->wheelRPMToSpeed + RearRightWheelCollider->wheelRPMToSpeed) * 0.5f;
        const float bite = lerp01(0.2f, 0.0f, rearSpeed / 10.0f);
        const float target = lerp01(1.0f, bite, std::abs(throttle));
        clutchInput = lerp01(clutchInput, target, dt * 50.0f);
    } else if (!cutGas) {
        clutchInput = lerp01(clutchInput, changingGear ? 1.0f : 0.0f, dt * 10.0f);
    }
    if (cutGas || handbrakeInput >= 0.1f) clutchInput = 1.0f;
    clutchInput = clamp01(clutchInput);
}

void Trelk_CarControllerV3::reversingSound() {
    if (!reversingSound_) return;
    if (direction == -1) {
        const float level = lerp01(0.0f, 1.0f, speed / 60.0f);
        reversingSound_->setVolume(level);
        reversingSound_->setPitch(level);
        if (!reversingSound_->isPlaying()) reversingSound_->play();
    } else {
        if (reversingSound_->isPlaying()) reversingSound_->stop();
        reversingSound_->setVolume(0.0f);
        reversingSound_->setPitch(0.0f);
    }
}

}  // namespace vehicle
