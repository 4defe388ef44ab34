/*
 * Shows adverts for the game and hands out what a finished one earns. A single manager survives
 * scene loads; it is chosen either by its own load or by the first call that asks for it,
 * whichever comes first. Show operations return false when no video is ready, and otherwise pass a
 * callback that finds the living manager again and pays or reports to the shop. A second component
 * initializes the service once per run, through that same manager.
 */
#include "menu/ads_manager.h"

#include "garage/shop_manager.h"
#include "menu/main_menu_manager.h"
#include "menu/run_state.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/local_ads.h"
#include "platform/content_file.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"

namespace {
constexpr const char* kMenuScene = "Main Menu";
constexpr const char* kMenuObject = "Main UI System";
// Who owns the class-wide values here, for menu::firstTimeThisRun.
const int kAdsRun = 0;

// Called from every entry that may be the first of a run, because the pointer and the flag are
// class-wide and would otherwise carry over from an earlier engine.
void forgetInstanceOfEarlierRun(platform::Engine& engine) {
    if (menu::firstTimeThisRun(engine, &kAdsRun)) {
        AdsManager::_instance = nullptr;
        AdInitialization::once = false;
    }
}

// Gives null outside the menu scene, so callers must test the result.
ShopManager* menuShop(platform::Engine& engine) {
    if (engine.scenes().current() != kMenuScene) return nullptr;
    auto* menuObject = engine.scene().find(kMenuObject);
    return menuObject ? menuObject->getComponent<ShopManager>() : nullptr;
}
}  // namespace

// Searches the scene when no manager has registered, which makes the result independent of the
// order in which components load. Null means the scene has none.
AdsManager* AdsManager::Instance(platform::Engine& engine) {
    forgetInstanceOfEarlierRun(engine);
    if (!_instance) {
        if (auto* found = engine.scene().findComponent<AdsManager>()) found->becomeInstance();
    }
    return _instance;
}

void AdsManager::fields(platform::FieldVisitor& v) {
    v.field("zoneId", zoneId);
    v.field("rules", _rulesFile);
}

void AdsManager::becomeInstance() {
    _instance = this;
    // Kept across scene loads so that an advert started in one scene can still be paid in the
    // next.
    scene().keepOnLoad(gameObject());
    // A real network keeps its own rules; the local service takes ours.
    auto* local = dynamic_cast<platform::ads::LocalAdService*>(&engine().service<platform::ads::Advertising>().backend());
    if (!local || _rulesFile.empty()) return;
    platform::ads::AdRules rules;
    if (platform::readContentFile(engine(), _rulesFile, [&rules](platform::FieldVisitor& v) { rules.fields(v); }))
        local->configure(std::move(rules));
}

void AdsManager::load() {
    forgetInstanceOfEarlierRun(engine());
    // If the lookup above has already chosen this object, neither branch applies and the rules are
    // not read twice.
    if (!_instance) becomeInstance();
    else if (_instance != this) scene().destroy(gameObject());
}

void AdsManager::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

void AdsManager::InitAds(const std::string& gameId, bool testMode) {
    auto& ads = engine().service<platform::ads::Advertising>();
    if (!ads.isInitialized()) ads.initialize(gameId, testMode);
}

void AdsManager::showAd() {
    auto& ads = engine().service<platform::ads::Advertising>();
    if (ads.isReady()) ads.show();
}

std::string AdsManager::noVideoMessage() const {
    auto& ads = engine().service<platform::ads::Advertising>();
    auto* local = dynamic_cast<platform::ads::LocalAdService*>(&ads.backend());
    // Adding 0.999 before the cut rounds up, so the player is not told to come back too early:
    // 75.2 seconds become 76 and read as 1:16. Other services give no waiting time and get the
    // general message.
    int wait = local ? int(local->secondsUntilReady(zoneId) + 0.999) : 0;
    if (wait <= 0) return "No video is ready. Try again later.";
    std::string seconds = std::to_string(wait % 60);
    if (seconds.size() < 2) seconds = "0" + seconds;
    return "No video is ready. Try again in " + std::to_string(wait / 60) + ":" + seconds + ".";
}

bool AdsManager::ShowRewardedVideo(int gold, int diamond) {
    _goldReward = gold;
    _diamondReward = diamond;
    auto& ads = engine().service<platform::ads::Advertising>();
    if (!ads.isReady(zoneId)) return false;
    // The result may come after a scene load; it goes to whichever instance is alive then,
    // and pays the amounts of the last request.
    ads.show(zoneId, [&engine = engine()](platform::ads::ShowResult result) {
        if (auto* self = Instance(engine)) self->HandleShowResultReward(result);
    });
    return true;
}

void AdsManager::HandleShowResultReward(platform::ads::ShowResult result) {
    // A video that did not finish pays nothing.
    if (result != platform::ads::ShowResult::Finished) return;
    auto& prefs = engine().prefs();
    // Paid straight into the record, which needs no shop object, so the reward arrives in whatever
    // scene the video ends. Only the menu has texts to refresh afterwards.
    ShopManager::addCoins(prefs, _goldReward, true);
    ShopManager::addDiamonds(prefs, _diamondReward, true);
    if (engine().scenes().current() != kMenuScene) return;
    if (auto* menuManager = MainMenuManager::instance) {
        menuManager->noVideoFunc_Coins();
        menuManager->noVideoFunc_diamonds();
    }
    if (auto* shop = menuShop(engine())) shop->updateMarketVariables();
}

bool AdsManager::ShowRewardedVideoPaint() {
    auto& ads = engine().service<platform::ads::Advertising>();
    if (!ads.isReady(zoneId)) return false;
    // Holds the engine and not this manager, which may have been destroyed before the result
    // comes.
    ads.show(zoneId, [&engine = engine()](platform::ads::ShowResult result) {
        if (auto* self = Instance(engine)) self->HandleShowResultPaint(result);
    });
    return true;
}

void AdsManager::HandleShowResultPaint(platform::ads::ShowResult result) {
    if (result != platform::ads::ShowResult::Finished) return;
    // The paint reward is handled by the menu's shop; in another scene the result has no effect.
    if (auto* shop = menuShop(engine())) shop->OnWatchAddForPaint();
}

void AdInitialization::fields(platform::FieldVisitor& v) {
    v.field("gameId", _gameId);
    v.field("testMode", _testMode);
}

void AdInitialization::load() {
    forgetInstanceOfEarlierRun(engine());
    // After a successful start later loads stop here, before the time scale is touched.
    if (once) return;
    engine().time().timeScale = 1;
    // Asks through the lookup because this component may load before the manager does.
    auto* ads = AdsManager::Instance(engine());
    if (!ads) {
        platform::log::error("AdInitialization on '" + name() + "': no AdsManager is loaded; adverts stay off");
        return;
    }
    ads->InitAds(_gameId, _testMode);
    // Set only after the manager was found, so a scene without one leaves the next load free to
    // try again.
    once = true;
}
