#include "platform/ads/local_ads.h"

#include "platform/log.h"

namespace platform::ads {

void LocalAdService::initialize(const std::string& gameId, bool testMode) {
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    log::info("adverts: local service started for game " + gameId + (testMode ? " (test mode)" : ""));
}

void LocalAdService::show(std::string_view placement, ResultHandler onResult) {
    shown_.emplace_back(placement);
    ShowResult result = ShowResult::Failed;
    if (isReady(placement)) {
        result = ShowResult::Finished;
        if (!nextResults_.empty()) {
            result = nextResults_.front();
            nextResults_.pop_front();
        }
    }
    log::info("adverts: '" + std::string(placement) + "' shown, ends " + showResultName(result));
    pending_.push_back({std::move(onResult), result});
}

void LocalAdService::poll() {
    if (pending_.empty()) return;
    // A handler may show the next advert; that one ends at the next poll.
    delivering_.swap(pending_);
    for (auto& p : delivering_)
        if (p.handler) p.handler(p.result);
    delivering_.clear();
}

}  // namespace platform::ads
