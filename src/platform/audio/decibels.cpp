/*
 * Converts between decibels and linear gain, with the same silence floor in both directions.
 */
#include "platform/audio/decibels.h"

#include <cmath>

namespace platform::audio {

float decibelsToGain(float db) {
    if (!(db > kSilenceDb)) return 0.0f;  // also NaN
    return std::pow(10.0f, db / 20.0f);
}

float gainToDecibels(float gain) {
    // 0.0001 is -80 dB (20 * -4); zero, negative gains and NaN also end here.
    if (!(gain > 0.0001f)) return kSilenceDb;
    return 20.0f * std::log10(gain);
}

}  // namespace platform::audio
