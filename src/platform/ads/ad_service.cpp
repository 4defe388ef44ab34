/*
 * Starts each Advertising service on the local backend and passes every frame's real time to the
 * current one.
 */
#include "platform/ads/ad_service.h"

#include "platform/ads/local_ads.h"

namespace platform::ads {

const char* showResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    return "?";
}

Advertising::Advertising(Engine&) : backend_(std::make_unique<LocalAdService>()) {}
Advertising::~Advertising() = default;

void Advertising::useBackend(std::unique_ptr<AdService> backend) {
    // Null is ignored, so backend_ stays set and the forwarding calls need no check.
    if (backend) backend_ = std::move(backend);
}

void Advertising::afterFrame(double realDt) { backend_->poll(realDt); }

}  // namespace platform::ads
