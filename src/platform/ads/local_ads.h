#pragma once
// The advertising service without a network, behaving as a player meets a real one:
// a shown advert plays for its length while the overlay counts down. A rewarded advert
// closed early ends Skipped and only one watched to the end ends Finished; a plain advert
// can be closed after a few seconds. A placement is not ready again for its cool-down
// after it was shown, and rewarded placements stop being ready once the hourly cap of
// shows is reached. The figures come from data (`configure`); without them every
// placement is a rewarded one with no cool-down and no cap.
//
// Scripts (and tests) still decide: "ad ready|unready", and "ad next finished|skipped|
// failed" makes the next shown advert end that way at once, without playing. Nothing is
// ready before the service is started. A shown advert that is not ready ends Failed.
// Results arrive at the next poll, on the main thread.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"

namespace platform {
class FieldVisitor;
}

namespace platform::ads {

// How one placement behaves (seconds of real time).
struct PlacementRules {
    std::string name;
    bool rewarded = true;
    double length = 0;        // how long it plays
    double closableAfter = 0; // a plain advert's close button appears after this
    double cooldown = 0;      // not ready again for this long after it was shown

    void fields(FieldVisitor& v);
};

struct AdRules {
    std::vector<PlacementRules> placements;
    int rewardedPerHour = 0;  // 0: no cap

    void fields(FieldVisitor& v);
};

// What the overlay shows while an advert plays.
struct PlayingAdvert {
    std::string placement;
    bool rewarded = true;
    double elapsed = 0;
    double length = 0;
    double closableAfter = 0;

    double remaining() const { return length > elapsed ? length - elapsed : 0; }
    // A rewarded advert may always be closed (it is skipped then); a plain one after a while.
    bool canClose() const { return rewarded || elapsed >= closableAfter; }
};

class LocalAdService : public AdService {
public:
    bool isInitialized() const override { return initialized_; }
    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(std::string_view placement) const override;
    void show(std::string_view placement, ResultHandler onResult) override;
    void poll(double realDt) override;

    void configure(AdRules rules);
    const AdRules& rules() const { return rules_; }

    // Whether adverts are available at all (true until told otherwise).
    void setReady(bool ready) { ready_ = ready; }
    // How the next shown advert ends, at once; later ones play unless told otherwise.
    void queueNextResult(ShowResult result) { nextResults_.push_back(result); }

    // The advert on screen, if any.
    const std::optional<PlayingAdvert>& playing() const { return playing_; }
    // The player closes the advert on screen: a rewarded one before its end is skipped,
    // a plain one ends once its close button is shown. False when nothing can be closed.
    bool close();
    // Seconds until `placement` is ready again by cool-down and cap (0 when it is, or when
    // only the service's state keeps it back).
    double secondsUntilReady(std::string_view placement) const;
    // Rewarded adverts shown within the last hour.
    int rewardedShownThisHour() const;

    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    // Every placement shown so far, oldest first.
    const std::vector<std::string>& shownPlacements() const { return shown_; }

private:
    struct Pending {
        ResultHandler handler;
        ShowResult result;
    };
    PlacementRules rulesFor(std::string_view placement) const;
    void noteShown(const PlacementRules& rules);
    void end(ShowResult result);

    bool initialized_ = false;
    bool testMode_ = false;
    bool ready_ = true;
    std::string gameId_;
    AdRules rules_;
    double now_ = 0;  // real seconds since the service was made
    std::map<std::string, double, std::less<>> readyAt_;
    std::deque<double> rewardedShows_;  // when each rewarded advert of the last hour was shown
    std::optional<PlayingAdvert> playing_;
    ResultHandler playingHandler_;
    std::deque<ShowResult> nextResults_;
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
    std::vector<std::string> shown_;
};

}  // namespace platform::ads
