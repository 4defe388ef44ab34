/*
 * Keeps moments in the player's store as stamps and measures from them with the device clock. The
 * two static methods serve countdowns under any key; the others keep the first-run moment and the
 * day count. loadTimeSpaceData has to run before _getCurrentDays, since it sets the start that the
 * days are counted from.
 */
#include "record/date_handler.h"

#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "record/clock_stamp.h"

bool DateHandler::setTimeBasedEvents(platform::Prefs& prefs, double _fireTime, const std::string& _preferenceName) {
    prefs.setString(_preferenceName, record::encodeStamp(_fireTime));
    return true;
}

bool DateHandler::checkTimeBasedEventStatus(const platform::Prefs& prefs, const platform::Clock& clock,
                                            const std::string& _preferenceName, int _targetMinutes,
                                            std::string& _timeLeft) {
    double start = record::decodeStamp(prefs.getString(_preferenceName, "0000/00/00/00/00/00"));
    double elapsed = clock.nowLocalSeconds() - start;
    // With a length of 5 minutes and 90 s gone, elapsedMinutes is 1 and the seconds part 30, so
    // the text is 5 - 1 - 1 and 59 - 30, or "03:29". At 300 s the event is due.
    long long elapsedMinutes = (long long)std::trunc(elapsed / 60.0);
    if (elapsedMinutes < _targetMinutes) {
        // The seconds part of the span carries its sign, as minutes do: a clock set back
        // before the stamp shows more minutes than the length and seconds above 59.
        long long secondsPart = (long long)std::trunc(elapsed) % 60;
        long long minutesLeft = _targetMinutes - 1 - elapsedMinutes;
        long long secondsLeft = 59 - secondsPart;
        char text[48];
        std::snprintf(text, sizeof text, "%02lld:%02lld", minutesLeft, secondsLeft);
        _timeLeft = text;
        return false;
    }
    _timeLeft = "00:00";
    return true;
}

void DateHandler::loadTimeSpaceData() {
    if (engine().prefs().getInt("TimeSet", 0) != 0) loadInitialTimeData();
    else setInitialTime();
    // Comes last because both branches above set _gameStartTime, which the count reads.
    checkCurrentGameplayDays();
}

void DateHandler::setInitialTime() {
    auto& prefs = engine().prefs();
    _gameStartTime = engine().clock().nowLocalSeconds();
    _gameStartEncodedTime = record::encodeStamp(_gameStartTime);
    prefs.setString("Game Start Time", _gameStartEncodedTime);
    // Marks the stamp as present, so later loads read it back instead of starting again.
    prefs.setInt("TimeSet", 1);
}

void DateHandler::loadInitialTimeData() {
    _gameStartEncodedTime = engine().prefs().getString("Game Start Time", "000/00/00/00/00/00");
    _gameStartTime = record::decodeStamp(_gameStartEncodedTime);
}

void DateHandler::checkCurrentGameplayDays() {
    double days = (engine().clock().nowLocalSeconds() - _gameStartTime) / 86400.0;
    // Part days are cut: 1.9 days count as 1.
    int whole = int(std::trunc(days));
    engine().prefs().setInt("Current Days", whole);
    _currentGameplayDays = whole;
}

int DateHandler::_getCurrentDays() {
    checkCurrentGameplayDays();
    return _currentGameplayDays;
}
