// Gold and diamonds: the only operations that change them (apart from the race reward),
// the balance texts, the two diamond-for-gold deals and the shop window's tabs.
#include <string>

#include "garage/garage_text.h"
#include "garage/shop_manager.h"
#include "garage/vip_discount.h"
#include "menu/menu_links.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "record/session_variables.h"

namespace {

const std::string& GOLD = SessionVariables::GOLD;
const std::string& DIAMONDS = SessionVariables::DIAMONDS;
// The starting balances exist only as fallbacks for a missing key, so reads and changes have to
// use the same pair.
constexpr int GOLD_DEFAULT = 250;
constexpr int DIAMONDS_DEFAULT = 1;

// Starts from the fallback when nothing is stored yet: adding 100 gold to a new record stores 250
// + 100 = 350.
void addTo(platform::Prefs& prefs, const std::string& key, int fallback, int64_t change) {
    prefs.setInt(key, garage::saturatedAdd(prefs.getInt(key, fallback), change));
}

}  // namespace

int ShopManager::getGoldAmmount(const platform::Prefs& prefs) { return prefs.getInt(GOLD, GOLD_DEFAULT); }
int ShopManager::getDiamondAmmount(const platform::Prefs& prefs) { return prefs.getInt(DIAMONDS, DIAMONDS_DEFAULT); }

// The forms that take the preferences only change the stored number; they need no shop object and
// refresh no text. Their last argument is not used.
void ShopManager::addCoins(platform::Prefs& prefs, int _count, bool) { addTo(prefs, GOLD, GOLD_DEFAULT, _count); }
void ShopManager::addDiamonds(platform::Prefs& prefs, int _count, bool) {
    addTo(prefs, DIAMONDS, DIAMONDS_DEFAULT, _count);
}
void ShopManager::deduceGold(platform::Prefs& prefs, int _ammount, bool) {
    // Widened before the minus sign, because negating the smallest int would overflow.
    addTo(prefs, GOLD, GOLD_DEFAULT, -int64_t(_ammount));
}
void ShopManager::deduceDiamonds(platform::Prefs& prefs, int _ammount, bool) {
    addTo(prefs, DIAMONDS, DIAMONDS_DEFAULT, -int64_t(_ammount));
}

// The forms without preferences work on the engine's record and then redraw the balances, so what
// the shop shows follows each change.
void ShopManager::addCoins(int _count) {
    addCoins(engine().prefs(), _count, true);
    updateMarketVariables();
}
void ShopManager::addDiamonds(int _count) {
    addDiamonds(engine().prefs(), _count, true);
    updateMarketVariables();
}
void ShopManager::deduceGold(int _ammount) {
    deduceGold(engine().prefs(), _ammount, true);
    updateMarketVariables();
}
void ShopManager::deduceDiamonds(int _ammount) {
    deduceDiamonds(engine().prefs(), _ammount, true);
    updateMarketVariables();
}
void ShopManager::subtractDiamonds(int _count) { deduceDiamonds(_count); }

void ShopManager::deduceCurrency(GameCurrency _currency, int _ammount) {
    // Gold is the only value tested for; whatever else is passed is charged as diamonds.
    if (_currency != GameCurrency::Gold) deduceDiamonds(_ammount);
    else deduceGold(_ammount);
    updateMarketVariables();
}

// Reads both balances back from the record instead of taking them as arguments, so it has to run
// after the change is stored.
void ShopManager::updateMarketVariables() {
    auto& prefs = engine().prefs();
    garage::setText(_goldText, std::to_string(getGoldAmmount(prefs)));
    garage::setText(_diamondText, std::to_string(getDiamondAmmount(prefs)));
}

int ShopManager::getVipOffAmmount(const std::string& _key, float _currentValue) const {
    return garage::discountedPrice(engine().prefs(), _key, _currentValue);
}

void ShopManager::diamondToGoldDeal(int _localDiamond, int _localGold) { tradeDiamondsForGold(_localDiamond, _localGold, false); }

void ShopManager::tradeDiamondsForGold(int _localDiamond, int _localGold, bool confirmed) {
    // Runs again on the confirmed call, so a balance that fell while the question was open still
    // stops the trade. A balance equal to the price is enough.
    if (getDiamondAmmount(engine().prefs()) < _localDiamond) {
        playSound(InterfaceClips::Error);
        return;
    }
    // A false result ends this call with both balances untouched. The callback keeps copies of the
    // two amounts and enters the method again from the top with `confirmed` set.
    if (!diamondSpendConfirmed(confirmed,
                               "Trade " + std::to_string(_localDiamond) + " diamonds for " + std::to_string(_localGold) +
                                   " gold?",
                               _localDiamond,
                               [this, _localDiamond, _localGold] { tradeDiamondsForGold(_localDiamond, _localGold, true); }))
        return;
    playSound(InterfaceClips::Reward);
    // With 12 diamonds, a deal of 10 for 500 leaves 2 diamonds and adds 500 gold.
    deduceDiamonds(_localDiamond);
    addCoins(_localGold);
}

void ShopManager::closeWindows() {
    for (auto* tab : _shopTabs)
        if (auto* image = tab ? tab->getComponent<platform::ui::Image>() : nullptr) image->setColor({1, 1, 1, 0.3f});
    for (auto* window : _shopWindows) garage::setShown(window, false);
}

void ShopManager::openWindow(ShopWindowsTabs _openTab) {
    // Closing comes before the range check, so a tab that is not set up leaves all windows hidden
    // and all tabs dim.
    closeWindows();
    size_t tab = size_t(_openTab);
    // The tab number indexes both lists, so it must fit the shorter one.
    if (tab >= _shopTabs.size() || tab >= _shopWindows.size()) {
        platform::log::error("shop: no tab " + std::to_string(tab) + " is set up in the scene");
        return;
    }
    if (auto* image = _shopTabs[tab] ? _shopTabs[tab]->getComponent<platform::ui::Image>() : nullptr)
        image->setColor({1, 1, 1, 1});
    garage::setShown(_shopWindows[tab], true);
}
