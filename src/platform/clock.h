#pragma once
// The device's local wall clock, behind an interface so tests and scripts set the time.
// Game code asks for the moment; nothing else reads the system clock.
#include <chrono>
#include <string>

namespace platform {

// A local date and time; seconds may carry a fraction.
struct LocalDateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0;
    double second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00:00 of the local clock (local time read as if it were UTC),
    // so that differences are plain subtraction.
    virtual double nowLocalSeconds() const = 0;
};

class SystemClock : public Clock {
public:
    double nowLocalSeconds() const override;
};

class FakeClock : public Clock {
public:
    explicit FakeClock(double localSeconds) : now_(localSeconds) {}
    double nowLocalSeconds() const override { return now_; }
    void set(double localSeconds) { now_ = localSeconds; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

// Calendar conversions for local seconds (proleptic Gregorian, no time zone).
double localSecondsFrom(const LocalDateTime& t);
LocalDateTime localDateTimeFrom(double localSeconds);
bool isValidDateTime(int year, int month, int day, int hour, int minute, int second);
std::string formatLocalSeconds(double localSeconds);  // 2024-01-01 00:00:00

}  // namespace platform
