// Four upgradable attributes per car (top speed, torque, NOS consumption, tyre grip), each
// with a level from 1 to 5: three gold steps and a last diamond step, each adding a quarter
// of the distance from the car's base value to its full-upgrade value, or all four to the
// top at once for diamonds. VIP lowers every upgrade price by "Upgrade Fee VIP".
#include <cmath>
#include <string>

#include "garage/garage_text.h"
#include "garage/shop_manager.h"
#include "garage/vip_discount.h"
#include "menu/menu_links.h"
#include "platform/engine.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace {

const std::string UPGRADE_FEE_VIP = "Upgrade Fee VIP";
const std::string CAR_UPDATES = "Car Updates";
// Levels start at 1, so reaching 5 takes four steps, which is why one step is a quarter of the
// distance.
constexpr int MAX_LEVEL = 5;
constexpr int LAST_GOLD_LEVEL = 4;  // the step from 4 to 5 is paid in diamonds

std::string keyOf(const std::string& prefix, int car) { return prefix + std::to_string(car); }

}  // namespace

// Describes one attribute by its store keys and by pointers to the CarPurchaseClass members that
// hold its numbers, so the same pricing, display and purchase code serves all four.
struct ShopManager::Attribute {
    std::string levelKey;
    std::string incrementKey;
    float CarPurchaseClass::*base;
    float CarPurchaseClass::*full;
    int CarPurchaseClass::*costUnit;
    bool lowerIsBetter;  // NOS: the increment lowers the consumption
    InterfaceClips buySound;
    const char* title;
    // How the garage shows a value of the attribute: in its unit, grip as a percentage.
    float shownScale;
    const char* unit;

    std::string shown(float value) const { return garage::floatText(value * shownScale) + unit; }
};

const ShopManager::Attribute& ShopManager::attribute(UpdatePanels panel) {
    // The row is picked by the value of UpdatePanels, so the rows must keep the order of that
    // enum. The table is static, so the returned reference stays valid.
    static const Attribute table[4] = {
        {"Car Speed#", "Car SpeedI#", &CarPurchaseClass::_carTopSpeed, &CarPurchaseClass::_maxTopSpeed,
         &CarPurchaseClass::_topSpeedUpdateCost, false, InterfaceClips::Turbo, "top speed", 1, " km/h"},
        {"Car Torque#", "Car TorqueI#", &CarPurchaseClass::_carEngineTorque, &CarPurchaseClass::_maxEngineToque,
         &CarPurchaseClass::_engineTorqueUpdateCost, false, InterfaceClips::Turbo, "torque", 1, " Nm"},
        {"Car Nos#", "Car NosI#", &CarPurchaseClass::_nosConsumption, &CarPurchaseClass::_maxNos,
         &CarPurchaseClass::_nosUpdateCost, true, InterfaceClips::Nos, "NOS", 1, " NOS/s"},
        {"Car Grip#", "Car GripI#", &CarPurchaseClass::_tireGrip, &CarPurchaseClass::_maxTireGrip,
         &CarPurchaseClass::_tireGripUpdateCost, false, InterfaceClips::Skid, "tyre grip", 100, " %"},
    };
    return table[size_t(panel)];
}

float ShopManager::getCurrentIncrementFactor(const platform::Prefs& prefs, const std::string& _key, int _carIndex) {
    return prefs.getFloat(keyOf(_key, _carIndex), 0.0f);
}

// Returns what the next step adds, or -1 when there is none left. With a base of 200 and a full
// value of 240, each step adds 10. _finalIncrement turns true at level 4, whose step costs
// diamonds. It also writes to the store: a finished attribute gets level 5.
float ShopManager::differenceToMaxLevelChecker(float _initialAttributeValue, float _maxAttribValue,
                                               const std::string& _paramterUpdateKey, int _Carindex,
                                               bool& _finalIncrement) {
    auto& prefs = engine().prefs();
    int level = prefs.getInt(keyOf(_paramterUpdateKey, _Carindex), 1);
    float difference = _maxAttribValue - _initialAttributeValue;
    // An attribute whose base already equals its full value has nothing to sell and counts as
    // finished, so that the sum of levels can still reach 20.
    if (difference == 0 || level >= MAX_LEVEL) {
        prefs.setInt(keyOf(_paramterUpdateKey, _Carindex), MAX_LEVEL);
        _finalIncrement = false;
        return -1;
    }
    _finalIncrement = level == LAST_GOLD_LEVEL;
    // For NOS the full value lies below the base; the absolute value keeps the step positive, and
    // lowerIsBetter decides the direction later.
    return std::fabs(difference) * 0.25f;
}

// The price grows with the level: at 500 a unit, the steps from levels 1, 2 and 3 cost 500, 1000
// and 1500 before the VIP discount.
int ShopManager::updateFactorCost(int _localLevel, int _singleUpdateCost) const {
    int cost = _localLevel * _singleUpdateCost;
    return getVipOffAmmount(UPGRADE_FEE_VIP, float(cost));
}

// Works out the next step of one attribute for the current car, shows it, and stores it in
// _localCarUpdateVariables. buyUpgradeStep charges and applies that stored entry, so this must run
// after each change of car or level. The entry is stored even when the panel has no widgets.
void ShopManager::buildUpgradePanel(UpdatePanels panel) {
    CarPurchaseClass* car = carAt(_selectedIndex);
    if (!car) return;
    const Attribute& a = attribute(panel);
    auto& prefs = engine().prefs();
    float base = car->*a.base;

    CarUpdateVariables v;
    int level = prefs.getInt(keyOf(a.levelKey, car->_carIndex), 1);
    v._updateFactor = differenceToMaxLevelChecker(base, car->*a.full, a.levelKey, car->_carIndex, v._currencyTypeDiamond);
    v._updateCostGold = updateFactorCost(level, car->*a.costUnit);
    v._updateCostDiamonds = getVipOffAmmount(UPGRADE_FEE_VIP, float(car->_finalUpdateDiamondCost));

    CarUpdatePanelProperties* widgets =
        size_t(panel) < _carUpdatePanels.size() ? &_carUpdatePanels[size_t(panel)] : nullptr;
    // The cost text stays visible in both cases, as it also carries "Max"; only the currency
    // picture comes and goes.
    auto showCurrency = [widgets](bool shown) {
        if (!widgets) return;
        garage::setShown(widgets->_updateCost ? &widgets->_updateCost->gameObject() : nullptr, true);
        garage::setShown(widgets->_updateCurrencyType ? &widgets->_updateCurrencyType->gameObject() : nullptr, shown);
    };
    if (widgets) garage::setText(widgets->_currenUpdateLevel, std::to_string(level));
    float increment = getCurrentIncrementFactor(prefs, a.incrementKey, car->_carIndex);
    // With a NOS base of 10, a full value of 6 and two steps bought, the increment is 2, so the
    // value is now 8 and the next step makes it 7.
    float now = a.lowerIsBetter ? base - increment : base + increment;
    // -1 cannot be mistaken for a real step, since those come from an absolute value and are never
    // negative.
    if (v._updateFactor == -1) {
        // Fully upgraded: the value it reached, and "Max" on the button instead of a price.
        if (widgets) {
            garage::setText(widgets->_nextUpdateDifference, a.shown(now) + " (max)");
            garage::setText(widgets->_updateCost, "Max");
        }
        v._maxUpdate = true;
        showCurrency(false);
    } else {
        float after = a.lowerIsBetter ? now - v._updateFactor : now + v._updateFactor;
        std::string next = garage::floatText(now * a.shownScale) + " \u2192 " + a.shown(after);
        if (widgets) {
            garage::setText(widgets->_nextUpdateDifference, next);
            bool diamonds = v._currencyTypeDiamond;
            garage::setText(widgets->_updateCost, std::to_string(diamonds ? v._updateCostDiamonds : v._updateCostGold));
            if (widgets->_updateCurrencyType) widgets->_updateCurrencyType->setTexture(diamonds ? _diamondImage : _coinImage);
        }
        showCurrency(true);
    }
    _localCarUpdateVariables[size_t(panel)] = v;
}

void ShopManager::TopSpeedPanelUpdate() { buildUpgradePanel(UpdatePanels::TopSpeed); }
void ShopManager::TorquePanelUpdate() { buildUpgradePanel(UpdatePanels::Torque); }
void ShopManager::NosPanelUpdate() { buildUpgradePanel(UpdatePanels::Nos); }
void ShopManager::TireGripPanelUpdate() { buildUpgradePanel(UpdatePanels::Grip); }

// The four panels come first because building one can raise a finished attribute to level 5 in the
// store, and allAttributetoMaxUpdate then adds up those levels.
void ShopManager::UpdateUpgradePanels() {
    TopSpeedPanelUpdate();
    TorquePanelUpdate();
    NosPanelUpdate();
    TireGripPanelUpdate();
    allAttributetoMaxUpdate();
}

void ShopManager::allAttributetoMaxUpdate() {
    CarPurchaseClass* car = carAt(_selectedIndex);
    if (!car) return;
    auto& prefs = engine().prefs();
    int sum = 0;
    for (int p = 0; p < 4; ++p) sum += prefs.getInt(keyOf(attribute(UpdatePanels(p)).levelKey, car->_carIndex), 1);
    // Levels of 5, 5, 5 and 4 make 19, so the button stays; it goes only at 20.
    if (sum >= 4 * MAX_LEVEL) {
        garage::setShown(_maxAttributesButton, false);
        return;
    }
    garage::setShown(_maxAttributesButton, true);
    garage::setText(_maxAttributesCost,
                    std::to_string(getVipOffAmmount(UPGRADE_FEE_VIP, float(car->_allAttributeMaxCost))) + " Max");
}

// Scales each bar by the base value plus the bought increment. Speed and torque are divided by
// _maxSpeed and _maxTorque, while grip is used as it is.
void ShopManager::UpdateMeter() {
    CarPurchaseClass* car = carAt(_selectedIndex);
    if (!car) return;
    auto& prefs = engine().prefs();
    auto increment = [&](UpdatePanels p) { return getCurrentIncrementFactor(prefs, attribute(p).incrementKey, car->_carIndex); };
    auto fill = [](platform::GameObject* meter, float value) {
        if (meter) meter->transform().setLocalScale({value, 1, 1});
    };
    fill(_speedMeter, (car->_carTopSpeed + increment(UpdatePanels::TopSpeed)) / _maxSpeed);
    fill(_torqueMeter, (car->_carEngineTorque + increment(UpdatePanels::Torque)) / _maxTorque);
    fill(_gripMeter, car->_tireGrip + increment(UpdatePanels::Grip));
    // Lower consumption fills the bar further: a base of 10 with an increment of 2 gives (20 - 8)
    // / 20 = 0.6.
    fill(_nosMeter, (20 - (car->_nosConsumption - increment(UpdatePanels::Nos))) / 20);
}

// Charges one step, then raises the level by one and adds the step to the increment. Level and
// increment describe the same progress and must change together. The caller has already checked
// the balance.
void ShopManager::updateCarFeature(const std::string& _key, const std::string& _levelKey, int _carIndex,
                                   float _updateFactor, GameCurrency _currency, int _deductionAmmount) {
    auto& prefs = engine().prefs();
    float current = getCurrentIncrementFactor(prefs, _key, _carIndex);
    deduceCurrency(_currency, _deductionAmmount);
    prefs.setInt(keyOf(_levelKey, _carIndex), prefs.getInt(keyOf(_levelKey, _carIndex), 1) + 1);
    prefs.setFloat(keyOf(_key, _carIndex), current + _updateFactor);
}

// Buys the step that the panel currently shows. Gold steps go through at once, while the diamond
// step stops for confirmation and comes back through the callback with confirmed true, when the
// entry and the balance are read again.
void ShopManager::buyUpgradeStep(UpdatePanels panel, bool confirmed) {
    const CarUpdateVariables v = _localCarUpdateVariables[size_t(panel)];
    CarPurchaseClass* car = carAt(_selectedIndex);
    auto& prefs = engine().prefs();
    if (car && !v._maxUpdate) {
        // The last step is checked against the discounted diamond price the panel shows.
        GameCurrency currency = v._currencyTypeDiamond ? GameCurrency::Diamonds : GameCurrency::Gold;
        int price = v._currencyTypeDiamond ? v._updateCostDiamonds : v._updateCostGold;
        int balance = v._currencyTypeDiamond ? getDiamondAmmount(prefs) : getGoldAmmount(prefs);
        // Too small a balance opens the shop for the missing currency and leaves level and wallet
        // as they are.
        if (balance < price) {
            openShopShortOf(v._currencyTypeDiamond ? ShortOf::Diamonds : ShortOf::Gold);
        } else {
            const Attribute& a = attribute(panel);
            int shown = _selectedIndex;
            if (v._currencyTypeDiamond &&
                !diamondSpendConfirmed(confirmed, "Upgrade " + std::string(a.title) + " to the top level?", price,
                                       [this, shown, panel] {
                                           // The answer counts only while the same car is on
                                           // display, since the entry used then belongs to the
                                           // current car.
                                           if (_selectedIndex == shown) buyUpgradeStep(panel, true);
                                       }))
                return;
            prefs.setInt(CAR_UPDATES, garage::saturatedAdd(prefs.getInt(CAR_UPDATES, 0), 1));
            playSound(a.buySound);
            updateCarFeature(a.incrementKey, a.levelKey, car->_carIndex, v._updateFactor, currency, price);
            // Without this the stored entry would still hold the old step, and the next press
            // would sell it again at the old price.
            buildUpgradePanel(panel);
        }
    }
    // The last step of the last attribute brings the sum to 20, so the button for all four may
    // have to go now.
    allAttributetoMaxUpdate();
    UpdateMeter();
}

void ShopManager::OnUpdateSpeed() { buyUpgradeStep(UpdatePanels::TopSpeed, false); }
void ShopManager::OnUpdateTorque() { buyUpgradeStep(UpdatePanels::Torque, false); }
void ShopManager::OnUpdateNos() { buyUpgradeStep(UpdatePanels::Nos, false); }
void ShopManager::OnUpdateTire() { buyUpgradeStep(UpdatePanels::Grip, false); }

void ShopManager::setLevelToMax(const std::string& _key, int _index) { engine().prefs().setInt(keyOf(_key, _index), MAX_LEVEL); }

// Replaces the increment with the whole distance instead of adding to it: with a base of 200 and a
// full value of 240, an increment of 20 from two steps becomes 40, not 60.
void ShopManager::setAttributetoMax(const std::string& _key, int _index, float _defaultValue, float _maxValue) {
    engine().prefs().setFloat(keyOf(_key, _index), std::fabs(_defaultValue - _maxValue));
}

void ShopManager::OnUpdateAlltoMax() { upgradeAllToMax(false); }

// Raises all four attributes for one price, which stays the same however many steps were bought
// before. As with a single diamond step, the first call may end at the confirmation, and the
// callback runs every check again.
void ShopManager::upgradeAllToMax(bool confirmed) {
    CarPurchaseClass* car = carAt(_selectedIndex);
    if (!car) return;
    auto& prefs = engine().prefs();
    // The levels are added up from the store here too, so the charge does not depend on whether
    // the button was hidden in time.
    int sum = 0;
    for (int p = 0; p < 4; ++p) sum += prefs.getInt(keyOf(attribute(UpdatePanels(p)).levelKey, car->_carIndex), 1);
    int price = getVipOffAmmount(UPGRADE_FEE_VIP, float(car->_allAttributeMaxCost));
    if (sum >= 4 * MAX_LEVEL) {
        // Nothing left to raise: never charge for it.
    } else if (getDiamondAmmount(prefs) < price) {
        openShopShortOf(ShortOf::Diamonds);
    } else {
        int shown = _selectedIndex;
        if (!diamondSpendConfirmed(confirmed, "Upgrade everything on the " + car->_carName + " to the top?", price,
                                   [this, shown] {
                                       if (_selectedIndex == shown) upgradeAllToMax(true);
                                   }))
            return;
        playSound(InterfaceClips::UnlockCars);
        deduceDiamonds(price);
        for (int p = 0; p < 4; ++p) {
            const Attribute& a = attribute(UpdatePanels(p));
            // Level and increment are set as a pair; the level alone would show the attribute as
            // finished at its old value.
            setLevelToMax(a.levelKey, car->_carIndex);
            setAttributetoMax(a.incrementKey, car->_carIndex, car->*a.base, car->*a.full);
        }
        // The whole purchase counts as one update, however many levels it raised.
        prefs.setInt(CAR_UPDATES, garage::saturatedAdd(prefs.getInt(CAR_UPDATES, 0), 1));
    }
    // The panels are rebuilt first, which also hides the button for all four once the sum is 20.
    UpdateUpgradePanels();
    UpdateMeter();
}
