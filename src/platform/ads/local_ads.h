#pragma once
// The advertising service without a network: adverts are "shown" at once and end as the
// player (or a script: "ad ready|unready", "ad next finished|skipped|failed") decides.
// Nothing is ready before the service is started. A shown advert that is not ready
// ends Failed. Results arrive at the next poll, on the main thread.
#include <deque>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"

namespace platform::ads {

class LocalAdService : public AdService {
public:
    bool isInitialized() const override { return initialized_; }
    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(std::string_view placement) const override { return initialized_ && ready_; }
    void show(std::string_view placement, ResultHandler onResult) override;
    void poll() override;

    // Whether adverts are available (true until told otherwise).
    void setReady(bool ready) { ready_ = ready; }
    // How the next shown advert ends; later ones end Finished unless told otherwise.
    void queueNextResult(ShowResult result) { nextResults_.push_back(result); }

    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    // Every placement shown so far, oldest first.
    const std::vector<std::string>& shownPlacements() const { return shown_; }

private:
    struct Pending {
        ResultHandler handler;
        ShowResult result;
    };
    bool initialized_ = false;
    bool testMode_ = false;
    bool ready_ = true;
    std::string gameId_;
    std::deque<ShowResult> nextResults_;
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
    std::vector<std::string> shown_;
};

}  // namespace platform::ads
