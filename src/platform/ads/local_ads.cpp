/*
 * Simulates adverts on a clock that only poll advances. show refuses the advert, ends it at once
 * with a scripted result, or starts playing it; each way the result goes through pending_, which
 * poll delivers. Readiness combines the service's state with two waits: the placement's cooldown
 * in readyAt_ and the hourly cap counted from rewardedShows_.
 */
#include "platform/ads/local_ads.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/log.h"

namespace platform::ads {

namespace {
constexpr double kHour = 3600;

// Rounds to the nearest second: 4.6 gives "5 s".
std::string seconds(double s) { return std::to_string(int(s + 0.5)) + " s"; }
}  // namespace

void PlacementRules::fields(FieldVisitor& v) {
    v.field("name", name);
    v.field("rewarded", rewarded);
    v.field("length", length);
    v.field("closableAfter", closableAfter);
    v.field("cooldown", cooldown);
}

void AdRules::fields(FieldVisitor& v) {
    v.records("placements", placements);
    v.field("rewardedPerHour", rewardedPerHour);
}

void LocalAdService::initialize(const std::string& gameId, bool testMode) {
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    log::info("adverts: local service started for game " + gameId + (testMode ? " (test mode)" : ""));
}

// Negative figures are corrected before the rules are stored, so the timing code below needs no
// checks of its own. Cooldowns already running keep their end times.
void LocalAdService::configure(AdRules rules) {
    for (auto& p : rules.placements) {
        if (p.length < 0 || p.closableAfter < 0 || p.cooldown < 0) {
            log::error("adverts: placement '" + p.name + "' has a negative time; it is taken as 0");
            p.length = std::max(0.0, p.length);
            p.closableAfter = std::max(0.0, p.closableAfter);
            p.cooldown = std::max(0.0, p.cooldown);
        }
    }
    if (rules.rewardedPerHour < 0) {
        log::error("adverts: a negative hourly cap means no cap");
        rules.rewardedPerHour = 0;
    }
    rules_ = std::move(rules);
}

PlacementRules LocalAdService::rulesFor(std::string_view placement) const {
    for (auto& p : rules_.placements)
        if (p.name == placement) return p;
    // An unlisted placement gets the struct's defaults: it counts towards the hourly cap as
    // rewarded, and its length of 0 makes it finish at the next poll.
    PlacementRules unknown;
    unknown.name = std::string(placement);
    return unknown;
}

int LocalAdService::rewardedShownThisHour() const {
    return int(std::count_if(rewardedShows_.begin(), rewardedShows_.end(), [this](double t) { return now_ - t < kHour; }));
}

double LocalAdService::secondsUntilReady(std::string_view placement) const {
    double wait = 0;
    if (auto it = readyAt_.find(placement); it != readyAt_.end()) wait = std::max(wait, it->second - now_);
    PlacementRules rules = rulesFor(placement);
    if (rules.rewarded && rules_.rewardedPerHour > 0 && rewardedShownThisHour() >= rules_.rewardedPerHour) {
        // The cap frees a place when the oldest show of the last hour is an hour old.
        size_t oldestCounted = rewardedShows_.size() - size_t(rules_.rewardedPerHour);
        // This is the show whose expiry brings the count below the cap. With a cap of 2, shows at
        // 100 and 900 and now_ at 1000, the index is 0 and the wait is 100 + 3600 - 1000 = 2700
        // seconds.
        wait = std::max(wait, rewardedShows_[oldestCounted] + kHour - now_);
    }
    return std::max(0.0, wait);
}

bool LocalAdService::isReady(std::string_view placement) const {
    // Nothing is ready while an advert plays, which keeps show from overwriting playing_ and its
    // handler.
    return initialized_ && ready_ && !playing_ && secondsUntilReady(placement) <= 0;
}

// Runs when the advert starts, so a skipped one also uses up its cooldown and its place under the
// cap.
void LocalAdService::noteShown(const PlacementRules& rules) {
    if (rules.cooldown > 0) readyAt_[rules.name] = now_ + rules.cooldown;
    if (rules.rewarded) rewardedShows_.push_back(now_);
}

void LocalAdService::show(std::string_view placement, ResultHandler onResult) {
    shown_.emplace_back(placement);
    if (!isReady(placement)) {
        log::info("adverts: '" + std::string(placement) + "' is not ready, ends failed");
        pending_.push_back({std::move(onResult), ShowResult::Failed});
        return;
    }
    PlacementRules rules = rulesFor(placement);
    noteShown(rules);
    // Reached only by an advert that was ready; a refused one leaves the scripted results queued.
    if (!nextResults_.empty()) {
        ShowResult result = nextResults_.front();
        nextResults_.pop_front();
        log::info("adverts: '" + std::string(placement) + "' shown, ends " + showResultName(result) + " as the script said");
        pending_.push_back({std::move(onResult), result});
        return;
    }
    log::info("adverts: '" + std::string(placement) + "' plays for " + seconds(rules.length));
    playing_ = PlayingAdvert{rules.name, rules.rewarded, 0, rules.length, rules.closableAfter};
    playingHandler_ = std::move(onResult);
}

// Needs playing_ to be set. It only queues the result, so the handler does not run inside close().
void LocalAdService::end(ShowResult result) {
    log::info("adverts: '" + playing_->placement + "' ends " + showResultName(result));
    pending_.push_back({std::move(playingHandler_), result});
    playingHandler_ = nullptr;
    playing_.reset();
}

bool LocalAdService::close() {
    if (!playing_ || !playing_->canClose()) return false;
    // A plain advert ends Finished even when closed early. A rewarded one of 30 seconds closed at
    // 12 ends Skipped.
    end(playing_->elapsed >= playing_->length || !playing_->rewarded ? ShowResult::Finished : ShowResult::Skipped);
    return true;
}

void LocalAdService::poll(double realDt) {
    now_ += std::max(0.0, realDt);
    while (!rewardedShows_.empty() && now_ - rewardedShows_.front() >= kHour) rewardedShows_.pop_front();
    if (playing_) {
        playing_->elapsed += std::max(0.0, realDt);
        // Ending before the delivery below lets an advert that runs out in this frame report in
        // the same poll.
        if (playing_->elapsed >= playing_->length) end(ShowResult::Finished);
    }
    if (pending_.empty()) return;
    // A handler may show the next advert; that one ends at the next poll.
    delivering_.swap(pending_);
    // Looping over a separate list lets a handler call show, which appends to pending_, without
    // invalidating this loop.
    for (auto& p : delivering_)
        if (p.handler) p.handler(p.result);
    // Left uncleared, these results would return to pending_ at the next swap and be delivered
    // twice.
    delivering_.clear();
}

}  // namespace platform::ads
