#pragma once
// Mixer levels are in decibels; -80 dB and below is silence.
namespace platform::audio {

constexpr float kSilenceDb = -80.0f;
constexpr float kLoudestDb = 20.0f;

// 10^(dB/20), and exactly 0 at -80 dB and below.
float decibelsToGain(float db);
// The inverse; gains too small to hear give -80.
float gainToDecibels(float gain);

}  // namespace platform::audio
