#pragma once
// Real-time events: a stamp under a key plus a length in minutes, due when the length
// has passed on the device clock (across restarts). Also records the first run and
// counts whole days played since then.
#include <string>

#include "platform/clock.h"
#include "platform/component.h"
#include "platform/prefs/prefs.h"

class DateHandler : public platform::Component {
public:
    // Stores the moment as a stamp under the key, replacing any earlier one. Always true.
    static bool setTimeBasedEvents(platform::Prefs& prefs, double _fireTime, const std::string& _preferenceName);
    // True when the event is due ("00:00"); false while pending, with the minutes:seconds left.
    // Throws record::StampDecodeError for a stored text that is not a moment.
    static bool checkTimeBasedEventStatus(const platform::Prefs& prefs, const platform::Clock& clock,
                                          const std::string& _preferenceName, int _targetMinutes,
                                          std::string& _timeLeft);

    // Once at menu load: records or loads the first-run moment and counts the days.
    void loadTimeSpaceData();
    // Whole days since the first run, counted again (and stored) at each read.
    int _getCurrentDays();

    const std::string& gameStartEncodedTime() const { return _gameStartEncodedTime; }

private:
    void setInitialTime();
    void loadInitialTimeData();
    void checkCurrentGameplayDays();

    std::string _gameStartEncodedTime;
    double _gameStartTime = 0;
    int _currentGameplayDays = 0;
};
