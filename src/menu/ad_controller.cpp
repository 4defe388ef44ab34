/*
 * Keeps one advert controller alive across scenes and passes its show operations to the
 * advertising service. The first object loaded in a run becomes the shared instance, and later
 * ones destroy themselves. Starting initializes the service if nothing else has, and a placement
 * that is not ready is skipped silently.
 */
#include "menu/ad_controller.h"

#include "menu/run_state.h"
#include "platform/ads/ad_service.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/text.h"

namespace {
// Only its address matters: it identifies this class to the once-per-run check.
const int kControllerRun = 0;
}

void ADController::fields(platform::FieldVisitor& v) {
    v.ref("resultText", resultText);
    v.field("gameId", _gameId);
    v.field("testMode", testMode);
    v.field("video_ad", video_ad);
    v.field("rewardedvideo_ad", rewardedvideo_ad);
    v.field("banner_ad", banner_ad);
}

void ADController::load() {
    // The class-wide pointer can outlive an engine run, so it is cleared before it is compared.
    if (menu::firstTimeThisRun(engine(), &kControllerRun)) _instance = nullptr;
    if (_instance && _instance != this) {
        scene().destroy(gameObject());
        return;
    }
    _instance = this;
    scene().keepOnLoad(gameObject());
}

void ADController::start() {
    // A duplicate that is being destroyed must not initialize the adverts.
    if (_instance != this) return;
    auto& ads = engine().service<platform::ads::Advertising>();
    if (!ads.isInitialized()) ads.initialize(_gameId, testMode);
}

void ADController::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

void ADController::ShowVideoAd() { showPlacement(video_ad, false); }
void ADController::ShowBannerAd() { showPlacement(banner_ad, false); }
void ADController::ShowRewardedVideoAd() { showPlacement(rewardedvideo_ad, true); }

void ADController::showPlacement(const std::string& placement, bool rewarded) {
    auto& ads = engine().service<platform::ads::Advertising>();
    if (!ads.isReady(placement)) return;
    if (!rewarded) {
        ads.show(placement);
        return;
    }
    // Captures nothing and looks up the instance when the advert ends, as the controller may be
    // gone by then.
    ads.show(placement, [](platform::ads::ShowResult) {
        if (_instance) _instance->AdFinished();
    });
}

void ADController::AdFinished() {
    platform::log::info("player got reward");
    if (resultText) resultText->setText("Got reward");
}
