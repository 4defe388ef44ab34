/*
 * Converts between calendar dates and a count of seconds in which every day has 86400, with day 0
 * at 1970-01-01. Both directions work on a year that starts in March, so the leap day falls at its
 * end, and on eras of 400 years, which always have 146097 days. The system clock goes through the
 * same conversion, so its result jumps when local time does, as at a daylight saving change.
 */
#include "platform/clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {

// Days from 1970-01-01 to the given civil date (Howard Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count to the year before. 1970-01-01 becomes year 1969, era 4, yoe 369,
    // doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

// The inverse of daysFromCivil. Day 11016 gives era 4, doe 146096, yoe 399, doy 365 and mp 11,
// which is 2000-02-29.
void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long yy = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yy + (m <= 2));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

double SystemClock::nowLocalSeconds() const {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // std::tm holds whole seconds only, so the fraction is taken from the system clock.
    double fraction = std::chrono::duration<double>(now.time_since_epoch()).count();
    fraction -= std::floor(fraction);
    LocalDateTime dt{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec + fraction};
    return localSecondsFrom(dt);
}

double localSecondsFrom(const LocalDateTime& t) {
    return double(daysFromCivil(t.year, unsigned(t.month), unsigned(t.day))) * 86400.0 + t.hour * 3600.0 +
           t.minute * 60.0 + t.second;
}

LocalDateTime localDateTimeFrom(double localSeconds) {
    // Rounding down keeps the rest non-negative before 1970: -1 gives day -1 and 86399 seconds, so
    // 1969-12-31 23:59:59.
    double days = std::floor(localSeconds / 86400.0);
    double rest = localSeconds - days * 86400.0;
    LocalDateTime t;
    civilFromDays((long long)days, t.year, t.month, t.day);
    t.hour = int(rest / 3600.0);
    rest -= t.hour * 3600.0;
    t.minute = int(rest / 60.0);
    t.second = rest - t.minute * 60.0;
    return t;
}

bool isValidDateTime(int year, int month, int day, int hour, int minute, int second) {
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must pass before it is used as an index into monthDays.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    int maxDay = monthDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0);
    return day <= maxDay && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::string formatLocalSeconds(double localSeconds) {
    auto t = localDateTimeFrom(localSeconds);
    char buf[64];
    // The cast drops the fraction, so 59.9 seconds prints as 59 and not as 60.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  int(t.second));
    return buf;
}

}  // namespace platform
