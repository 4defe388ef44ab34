/*
 * Sets up the garage when its component loads and holds helpers shared by its other methods. load
 * finds the sibling components, fills the car and paint records from their files, settles which
 * car is selected, and only then shows that car, the balances and the deals. Sibling components
 * may be absent, and the helpers here check for that before calling them.
 */
#include "garage/shop_manager.h"

#include "platform/content_file.h"
#include "garage/garage_links.h"
#include "menu/menu_links.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

// Car and paint records are not wired here; the scene gives only their file names, which
// loadContent reads.
void ShopManager::fields(platform::FieldVisitor& v) {
    v.field("catalogue", _catalogueFile);
    v.field("paints", _paintFile);
    v.ref("_speedMeter", _speedMeter);
    v.ref("_torqueMeter", _torqueMeter);
    v.ref("_nosMeter", _nosMeter);
    v.ref("_gripMeter", _gripMeter);
    v.ref("_colorButton", _colorButton);
    v.ref("_upgradeButton", _upgradeButton);
    v.ref("_maintainButton", _maintainButton);
    v.ref("_unlockPanel", _unlockPanel);
    v.ref("_unlockPanelImage", _unlockPanelImage);
    v.ref("_lockImage", _lockImage);
    v.field("_coinImage", _coinImage);
    v.field("_diamondImage", _diamondImage);
    v.ref("_carClass", _carClass);
    v.ref("_carName", _carName);
    v.ref("_carPrice", _carPrice);
    v.ref("_carPriceNote", _carPriceNote);
    v.ref("_carCount", _carCount);
    v.ref("_goldText", _goldText);
    v.ref("_diamondText", _diamondText);
    v.refs("_shopTabs", _shopTabs);
    v.refs("_shopWindows", _shopWindows);
    v.records("_carUpdatePanels", _carUpdatePanels);
    v.ref("_maxAttributesButton", _maxAttributesButton);
    v.ref("_maxAttributesCost", _maxAttributesCost);
    v.refs("_giftDealManager", _giftDealManager);
    v.ref("_paintCost", _paintCost);
    v.ref("_videoAddForPaint", _videoAddForPaint);
    v.ref("_paintPruchaseButton", _paintPruchaseButton);
    v.field("_minCarIndex", _minCarIndex);
}

// A failed or skipped read does not stop loading: the records stay as they were, and an empty
// catalogue is logged at the end.
void ShopManager::loadContent() {
    if (!_catalogueFile.empty())
        platform::readContentFile(engine(), _catalogueFile, [this](platform::FieldVisitor& v) {
            v.field("_maxSpeed", _maxSpeed);
            v.field("_maxTorque", _maxTorque);
            v.records("_cars", _cars);
        });
    // A paint's position is part of its saved unlock key (car 3, paint 2 gives CarPaint3P2), so
    // reordering this file moves players' unlocks to other colours.
    if (!_paintFile.empty())
        platform::readContentFile(engine(), _paintFile, [this](platform::FieldVisitor& v) { v.records("_carPaints", _carPaints); });
    // Position and index are used as one number: a catalogue out of order would sell,
    // upgrade and select the wrong cars.
    for (size_t i = 0; i < _cars.size(); ++i)
        if (_cars[i]._carIndex != int(i)) {
            platform::log::error("garage catalogue: car at position " + std::to_string(i) + " has index " +
                                 std::to_string(_cars[i]._carIndex) + "; it is treated as " + std::to_string(i));
            // The position wins: a car at position 2 that claims index 5 becomes 2.
            _cars[i]._carIndex = int(i);
        }
    if (_cars.empty()) platform::log::error("garage catalogue: no cars; the garage shows nothing");
}

void ShopManager::load() {
    auto& self = gameObject();
    _localRewards = self.getComponent<CalendarCars>();
    _localSound = self.getComponent<InterfaceSound>();
    _localMainMenuManager = self.getComponent<MenuShell>();
    _spendConfirmation = self.getComponent<SpendConfirmation>();
    _localDemageHandler = self.getComponent<CarRepairStatus>();
    // Expires with this component, so a callback left with the menu can tell that the garage is
    // gone.
    _alive = std::make_shared<bool>(true);

    loadContent();
    auto& prefs = engine().prefs();
    _selectedIndex = prefs.getInt("Selected Car", 0);
    prefs.setInt("CarP#0", 1);  // the first car is always owned
    // One past the last position: with 10 cars, a stored selection of 10 is already out of range.
    _maxCarIndex = int(_cars.size());
    if (_selectedIndex < 0 || _selectedIndex >= _maxCarIndex) {
        if (_maxCarIndex > 0)
            platform::log::warning("garage: stored \"Selected Car\" " + std::to_string(_selectedIndex) +
                                   " is not in the catalogue; showing the first car");
        // Only the field falls back to 0; the stored preference is not rewritten here.
        _selectedIndex = 0;
    }
    if (_maxCarIndex > 0) loadCarPropertiestoScreen(_selectedIndex);
    updateMarketVariables();
    checkDeals();
}

void ShopManager::playSound(InterfaceClips clip) {
    if (_localSound) _localSound->OnPlayInterfaceSound(clip);
}

// On false the caller must stop without spending. The again callback runs later, when car or paint
// may have changed, which is why applyPaint compares both before going on.
bool ShopManager::diamondSpendConfirmed(bool confirmed, const std::string& what, int price, std::function<void()> again) {
    if (confirmed || !_spendConfirmation) return true;
    _spendConfirmation->askToSpendDiamonds(what, price, std::move(again));
    return false;
}

void ShopManager::openShopShortOf(ShortOf currency) {
    if (_localMainMenuManager) _localMainMenuManager->OnOpenShopShortOf(currency);
}

// Gives null outside the catalogue, so with 10 cars both -1 and 10 are refused. The pointer leads
// into _cars and lasts only until that vector is refilled or resized.
CarPurchaseClass* ShopManager::carAt(int position) {
    if (position < 0 || position >= int(_cars.size())) return nullptr;
    return &_cars[size_t(position)];
}
