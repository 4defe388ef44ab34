// Free gold and diamonds for watching a rewarded video, each followed by a cooldown that
// survives leaving the menu and restarting the game (a clock stamp in the store).
#include "menu/ads_manager.h"
#include "menu/rewards.h"
#include "menu/scene_helpers.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "record/clock_stamp.h"
#include "record/date_handler.h"

namespace {
constexpr double kStatusCheckSeconds = 5;
constexpr const char* kReadyLabel = "Get";
constexpr const char* kNoVideoLabel = "No video yet";
constexpr double kNoVideoLabelSeconds = 3;
}  // namespace

Rewards::FreeCurrency Rewards::freeCoins() const {
    return {"Free Coin", "checkCoinStatus", _freeVideoCoins, _freeCoinText, _freeCoinCoolDownMinutes};
}

Rewards::FreeCurrency Rewards::freeDiamonds() const {
    return {"Free Diamond", "checkDiamondStatus", _freeVideoDiamonds, _freeDiamondText, _freeDiamondsCoolDownMinutes};
}

// The cooldown starts once a video is shown, whether or not it is then watched to the end.
// When none can be shown (the advert service's cool-down or hourly cap) the button says so
// and stays free: the player has had nothing for the wait.
void Rewards::OnfreeVideoCoins() {
    auto* ads = AdsManager::Instance(engine());
    if (!ads || !ads->ShowRewardedVideo(_rewardedVideoCoinsCount, 0)) {
        sayNoVideo(freeCoins());
        return;
    }
    DateHandler::setTimeBasedEvents(engine().prefs(), engine().clock().nowLocalSeconds(), "Free Coin");
    checkFreeCoinCoolDown();
}

void Rewards::OnfreeVideoDiamonds() {
    auto* ads = AdsManager::Instance(engine());
    if (!ads || !ads->ShowRewardedVideo(0, _rewardedVideoDiamondsCount)) {
        sayNoVideo(freeDiamonds());
        return;
    }
    DateHandler::setTimeBasedEvents(engine().prefs(), engine().clock().nowLocalSeconds(), "Free Diamond");
    checkFreeDiamondCoolDown();
}

void Rewards::sayNoVideo(const FreeCurrency& free) {
    platform::log::info(std::string("free currency: no video is ready; '") + free.key + "' stays free");
    menu::setText(free.label, kNoVideoLabel);
    cancelInvoke("restoreFreeLabels");
    invoke("restoreFreeLabels", kNoVideoLabelSeconds);
}

void Rewards::restoreFreeLabels() {
    auto& prefs = engine().prefs();
    for (const FreeCurrency& free : {freeCoins(), freeDiamonds()})
        if (!prefs.hasKey(free.key)) menu::setText(free.label, kReadyLabel);
}

void Rewards::checkFreeCoinCoolDown() { checkCoolDown(freeCoins()); }
void Rewards::checkFreeDiamondCoolDown() { checkCoolDown(freeDiamonds()); }
void Rewards::checkCoinStatus() { checkStatus(freeCoins()); }
void Rewards::checkDiamondStatus() { checkStatus(freeDiamonds()); }

void Rewards::checkCoolDown(const FreeCurrency& free) {
    if (!engine().prefs().hasKey(free.key)) return;
    if (free.button) free.button->setInteractable(false);
    cancelInvoke(free.statusOperation);
    invokeRepeating(free.statusOperation, 0, kStatusCheckSeconds);
}

void Rewards::checkStatus(const FreeCurrency& free) {
    auto& prefs = engine().prefs();
    std::string timeLeft;
    bool due = true;
    try {
        due = DateHandler::checkTimeBasedEventStatus(prefs, engine().clock(), free.key, free.coolDownMinutes, timeLeft);
    } catch (const record::StampDecodeError& e) {
        // A damaged stamp would keep the button locked for good: the cooldown counts as over.
        platform::log::error(std::string("free currency: \"") + free.key + "\" holds \"" + prefs.getString(free.key, "") +
                             "\" (" + e.what() + "); the cooldown ends");
    }
    if (!due) {
        menu::setText(free.label, timeLeft);
        return;
    }
    prefs.deleteKey(free.key);
    cancelInvoke(free.statusOperation);
    if (free.button) free.button->setInteractable(true);
    menu::setText(free.label, kReadyLabel);
}
