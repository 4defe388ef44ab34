#include "menu/ads_manager.h"

#include "garage/shop_manager.h"
#include "menu/main_menu_manager.h"
#include "menu/run_state.h"
#include "platform/ads/ad_service.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"

namespace {
constexpr const char* kMenuScene = "Main Menu";
constexpr const char* kMenuObject = "Main UI System";
// Who owns the class-wide values here, for menu::firstTimeThisRun.
const int kAdsRun = 0;

void forgetInstanceOfEarlierRun(platform::Engine& engine) {
    if (menu::firstTimeThisRun(engine, &kAdsRun)) {
        AdsManager::_instance = nullptr;
        AdInitialization::once = false;
    }
}

ShopManager* menuShop(platform::Engine& engine) {
    if (engine.scenes().current() != kMenuScene) return nullptr;
    auto* menuObject = engine.scene().find(kMenuObject);
    return menuObject ? menuObject->getComponent<ShopManager>() : nullptr;
}
}  // namespace

AdsManager* AdsManager::Instance(platform::Engine& engine) {
    forgetInstanceOfEarlierRun(engine);
    if (!_instance) {
        if (auto* found = engine.scene().findComponent<AdsManager>()) found->becomeInstance();
    }
    return _instance;
}

void AdsManager::fields(platform::FieldVisitor& v) { v.field("zoneId", zoneId); }

void AdsManager::becomeInstance() {
    _instance = this;
    scene().keepOnLoad(gameObject());
}

void AdsManager::load() {
    forgetInstanceOfEarlierRun(engine());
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

void AdsManager::ShowRewardedVideo(int gold, int diamond) {
    _goldReward = gold;
    _diamondReward = diamond;
    auto& ads = engine().service<platform::ads::Advertising>();
    if (!ads.isReady()) return;
    // The result may come after a scene load; it goes to whichever instance is alive then,
    // and pays the amounts of the last request.
    ads.show(zoneId, [&engine = engine()](platform::ads::ShowResult result) {
        if (auto* self = Instance(engine)) self->HandleShowResultReward(result);
    });
}

void AdsManager::HandleShowResultReward(platform::ads::ShowResult result) {
    if (result != platform::ads::ShowResult::Finished) return;
    auto& prefs = engine().prefs();
    ShopManager::addCoins(prefs, _goldReward, true);
    ShopManager::addDiamonds(prefs, _diamondReward, true);
    if (engine().scenes().current() != kMenuScene) return;
    if (auto* menuManager = MainMenuManager::instance) {
        menuManager->noVideoFunc_Coins();
        menuManager->noVideoFunc_diamonds();
    }
    if (auto* shop = menuShop(engine())) shop->updateMarketVariables();
}

void AdsManager::ShowRewardedVideoPaint() {
    auto& ads = engine().service<platform::ads::Advertising>();
    if (!ads.isReady()) return;
    ads.show(zoneId, [&engine = engine()](platform::ads::ShowResult result) {
        if (auto* self = Instance(engine)) self->HandleShowResultPaint(result);
    });
}

void AdsManager::HandleShowResultPaint(platform::ads::ShowResult result) {
    if (result != platform::ads::ShowResult::Finished) return;
    if (auto* shop = menuShop(engine())) shop->OnWatchAddForPaint();
}

void AdInitialization::fields(platform::FieldVisitor& v) {
    v.field("gameId", _gameId);
    v.field("testMode", _testMode);
}

void AdInitialization::load() {
    forgetInstanceOfEarlierRun(engine());
    if (once) return;
    engine().time().timeScale = 1;
    auto* ads = AdsManager::Instance(engine());
    if (!ads) {
        platform::log::error("AdInitialization on '" + name() + "': no AdsManager is loaded; adverts stay off");
        return;
    }
    ads->InitAds(_gameId, _testMode);
    once = true;
}
