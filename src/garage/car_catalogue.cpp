// The garage view of one catalogue car: browsing, prices, purchase, gift cars and the
// shop's gift offers.
#include <string>

#include "garage/garage_links.h"
#include "garage/garage_text.h"
#include "garage/shop_manager.h"
#include "menu/menu_links.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace {

// checkDeals spells out whole keys such as "CarP#10", so a change of this prefix must be made
// there as well.
const std::string CAR_OWNED = "CarP#";
const std::string CAR_BUY_VIP = "Car Buy VIP";

std::string ownedKey(int car) { return CAR_OWNED + std::to_string(car); }

}  // namespace

// Puts the car at a list position on display and makes it the current one. The position
// (_selectedIndex) finds the car in the list, while its _carIndex (_realCarIndex) builds the store
// keys; the two are kept apart. An unknown position changes nothing.
void ShopManager::loadCarPropertiestoScreen(int _index) {
    CarPurchaseClass* car = carAt(_index);
    if (!car) {
        platform::log::error("garage: no car at position " + std::to_string(_index));
        return;
    }
    auto& prefs = engine().prefs();
    // This must run before _selectedIndex changes, because it hides the place of the car that
    // _selectedIndex still names.
    handleCarActivationSequence(_index);
    garage::setText(_carClass, car->_carClass);
    garage::setText(_carName, car->_carName);
    garage::setText(_carCount, std::to_string(_index + 1) + "/" + std::to_string(_maxCarIndex));

    // The lookup follows the activation because the model may have been created only there.
    platform::GameObject* body = scene().findWithTag("Car Body");
    _carBodyRenderer = body ? body->getComponent<platform::MeshRenderer>() : nullptr;

    if (prefs.getInt(ownedKey(car->_carIndex), 0) != 0) {
        // Only an owned car becomes the stored selection, so browsing past a locked one keeps the
        // last owned car selected.
        prefs.setInt("Selected Car", car->_carIndex);
        if (!_localMainMenuManager || _localMainMenuManager->specialStackCount() == 0) {
            garage::setShown(_upgradeButton, true);
            garage::setShown(_colorButton, true);
            garage::setShown(_maintainButton, true);
        }
        garage::setShown(_lockImage, false);
        garage::setShown(_unlockPanel, false);
        _currentPriceMode = -1;
    } else {
        garage::setShown(_upgradeButton, false);
        garage::setShown(_colorButton, false);
        garage::setShown(_maintainButton, false);
        garage::setShown(_lockImage, true);
        _currentPriceMode = checkPriceMode(car->_carIndex);
        garage::setShown(_unlockPanel, true);
    }
    // The calls below read the current car through _selectedIndex, so it has to be set before the
    // meters and upgrade panels are rebuilt.
    _selectedIndex = _index;
    _realCarIndex = car->_carIndex;
    _selectedCarClass = car->_carClass;
    if (_localDemageHandler) _localDemageHandler->checkRepairStatus(_index, _realCarIndex);
    updateCarPaint();
    UpdateMeter();
    UpdateUpgradePanels();
}

// Fills the unlock panel and returns how the car is had: 1 for gold, 2 for diamonds, 3 for the
// calendar, -1 for none of these. Gold is tested first, so a car with both prices shows the gold
// one. Prices appear after the VIP discount.
int ShopManager::checkPriceMode(int _localSelectedIndex) {
    CarPurchaseClass* car = carAt(_localSelectedIndex);
    if (!car) return -1;
    // A calendar car swaps the price for the note, so both are put back first; otherwise the next
    // car with a price would show none.
    garage::setShown(_carPriceNote ? &_carPriceNote->gameObject() : nullptr, false);
    garage::setShown(_carPrice ? &_carPrice->gameObject() : nullptr, true);
    if (car->_carCoinPrice >= 1) {
        if (_unlockPanelImage) {
            garage::setShown(&_unlockPanelImage->gameObject(), true);
            _unlockPanelImage->setTexture(_coinImage);
        }
        garage::setText(_carPrice, std::to_string(getVipOffAmmount(CAR_BUY_VIP, float(car->_carCoinPrice))));
        return 1;
    }
    if (car->_carDiamondPrice >= 1) {
        if (_unlockPanelImage) {
            garage::setShown(&_unlockPanelImage->gameObject(), true);
            _unlockPanelImage->setTexture(_diamondImage);
        }
        garage::setText(_carPrice, std::to_string(getVipOffAmmount(CAR_BUY_VIP, float(car->_carDiamondPrice))));
        return 2;
    }
    if (car->_dailyPrize) {
        // Not sold: the calendar gives it on its day, so that is what shows beside Buy.
        if (_unlockPanelImage) garage::setShown(&_unlockPanelImage->gameObject(), false);
        garage::setText(_carPrice, "");
        garage::setShown(_carPrice ? &_carPrice->gameObject() : nullptr, false);
        // Day 7 reads "Day 7 reward"; 0, also used when there is no rewards object, gives the text
        // without a day.
        int day = _localRewards ? _localRewards->calendarDayOf(car->_carIndex) : 0;
        garage::setText(_carPriceNote, day > 0 ? "Day " + std::to_string(day) + " reward" : "Calendar reward");
        garage::setShown(_carPriceNote ? &_carPriceNote->gameObject() : nullptr, true);
        return 3;
    }
    return -1;
}

// The profile shows "Car Count" with 1 for a store that never counted (the first car is
// owned from the start), so the count grows from that same 1: the first car bought makes 2.
void ShopManager::countAcquiredCar() {
    auto& prefs = engine().prefs();
    prefs.setInt("Car Count", garage::saturatedAdd(prefs.getInt("Car Count", 1), 1));
}

void ShopManager::unlockCar() { buyCar(false); }

// Handles the buy button for the car on display. A diamond purchase first comes in with confirmed
// false, and the dialog's callback calls again with true, so ownership, price and balance are all
// checked afresh before anything is charged.
void ShopManager::buyCar(bool confirmed) {
    CarPurchaseClass* car = carAt(_selectedIndex);
    if (!car) return;
    auto& prefs = engine().prefs();
    if (prefs.getInt(ownedKey(car->_carIndex), 0) != 0) {
        // Already owned (a stale button press): nothing to buy.
        platform::log::info("garage: car " + std::to_string(car->_carIndex) + " is already owned");
    } else if (car->_dailyPrize) {
        // The argument is the list position, not the car's number. The car is counted only if the
        // reward was granted; otherwise the player is taken to the reward calendar.
        if (_localRewards && _localRewards->unlockSpecialRewards(_selectedIndex)) {
            playSound(InterfaceClips::UnlockCars);
            countAcquiredCar();
        } else if (_localMainMenuManager) {
            _localMainMenuManager->OnSevenDayReward();
        }
    } else {
        int diamondPrice = getVipOffAmmount(CAR_BUY_VIP, float(car->_carDiamondPrice));
        int goldPrice = getVipOffAmmount(CAR_BUY_VIP, float(car->_carCoinPrice));
        // Diamonds are tried before gold.
        if (car->_carDiamondPrice != 0 && getDiamondAmmount(prefs) >= diamondPrice) {
            int shown = _selectedIndex;
            if (!diamondSpendConfirmed(confirmed, "Buy the " + car->_carName + "?", diamondPrice, [this, shown] {
                    // The player may have moved to another car before answering, and a late yes
                    // must not buy that one.
                    if (_selectedIndex == shown) buyCar(true);
                }))
                return;
            playSound(InterfaceClips::UnlockCars);
            deduceDiamonds(diamondPrice);
            prefs.setInt(ownedKey(car->_carIndex), 1);
            countAcquiredCar();
        } else if (car->_carCoinPrice != 0 && getGoldAmmount(prefs) >= goldPrice) {
            playSound(InterfaceClips::UnlockCars);
            deduceGold(goldPrice);
            prefs.setInt(ownedKey(car->_carIndex), 1);
            countAcquiredCar();
        } else {
            // The shop opens for gold if the car has a gold price at all, else for diamonds. A car
            // at 5000 gold and no diamonds, with 500 gold in the wallet, leads to the gold side.
            openShopShortOf(car->_carCoinPrice != 0 ? ShortOf::Gold : ShortOf::Diamonds);
        }
    }
    checkDeals();
    loadCarPropertiestoScreen(_selectedIndex);
}

// Gives every car of a comma-separated list of numbers. "14,15,16" makes three keys; a trailing
// comma or an empty list leaves an empty piece, which is only logged. Blanks are not trimmed, so
// the list must hold none. A number that is repeated or already owned is not counted again.
void ShopManager::unlockGiftCars(const std::string& _li) {
    playSound(InterfaceClips::UnlockCars);
    auto& prefs = engine().prefs();
    size_t start = 0;
    while (true) {
        size_t comma = _li.find(',', start);
        std::string piece = _li.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Each piece is stored as written; an empty one would make the key "CarP#" itself.
        if (piece.empty()) {
            platform::log::warning("gift cars: empty entry in the list \"" + _li + "\"");
        } else if (prefs.getInt(CAR_OWNED + piece, 0) == 0) {
            // A gift is a car the player comes to own like any other: it counts, once.
            prefs.setInt(CAR_OWNED + piece, 1);
            countAcquiredCar();
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    checkDeals();
    loadCarPropertiestoScreen(_selectedIndex);
}

// Hides gift offers whose cars are owned: the first needs car 10, the second needs 14, 15 and 16
// together. It never shows an offer again, and it has to run after each change of ownership.
void ShopManager::checkDeals() {
    auto& prefs = engine().prefs();
    auto deal = [this](GiftDeals d) -> platform::GameObject* {
        size_t i = size_t(d);
        return i < _giftDealManager.size() ? _giftDealManager[i] : nullptr;
    };
    if (prefs.getInt("CarP#10", 0) == 1) garage::setShown(deal(GiftDeals::Deal1), false);
    if (prefs.getInt("CarP#14", 0) == 1 && prefs.getInt("CarP#15", 0) == 1 && prefs.getInt("CarP#16", 0) == 1)
        garage::setShown(deal(GiftDeals::Deal2), false);
}

void ShopManager::nextCar() {
    if (_maxCarIndex == 0) return;
    int position = _selectedIndex + 1;
    // _maxCarIndex is the number of cars, not the last position: with 12 cars, position 11 is the
    // last, and the step to 12 wraps round.
    if (position > _maxCarIndex - 1) position = _minCarIndex;
    loadCarPropertiestoScreen(position);
}

void ShopManager::previousCar() {
    if (_maxCarIndex == 0) return;
    if (_selectedIndex - 1 < 0) loadCarPropertiestoScreen(_maxCarIndex - 1);
    else loadCarPropertiestoScreen(_selectedIndex - 1);
}

// Loads the current position again, so that buttons, prices and panels follow a change in the
// store; an empty catalogue is left alone.
void ShopManager::refreshCarProperties() {
    if (_maxCarIndex > 0) loadCarPropertiestoScreen(_selectedIndex);
}
