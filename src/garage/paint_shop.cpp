// The paint panel: a fixed list of body colours for the car on display. Choosing one
// previews it; applying stores it. A colour is first unlocked per car, for 2 diamonds, by
// a rewarded advert, or all at once above VIP level 2. Closing the panel puts the stored
// colour back over a preview.
#include <memory>
#include <string>

#include "garage/garage_text.h"
#include "garage/shop_manager.h"
#include "menu/menu_links.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "record/color_text.h"
#include "record/session_variables.h"

namespace {

constexpr int FREE_PAINT_VIP_LEVEL = 2;  // above it every paint is free

}  // namespace

std::string ShopManager::colorEncoder(const platform::Color& _localColor) { return record::colorEncoder(_localColor); }
platform::Color ShopManager::colorDecoder(const std::string& _localColor) { return record::colorDecoder(_localColor); }

std::string ShopManager::paintKey(int paintIndex) const {
    return "CarPaint" + std::to_string(_realCarIndex) + "P" + std::to_string(paintIndex);
}

void ShopManager::updateCarPaint() {
    if (!_carBodyRenderer) return;  // no model on display: nothing to paint or to learn from
    auto& prefs = engine().prefs();
    std::string key = SessionVariables::CAR_COLOR + std::to_string(_realCarIndex);
    // The first time a car is shown, its model's own colour becomes its stored colour.
    platform::Color own = _carBodyRenderer->material().color;
    if (prefs.getString(key, "0") == "0") prefs.setString(key, colorEncoder(own));
    // Magenta is what a colour text that does not decode reads as, "no stored colour": the
    // car keeps its model's own colour, as in the race.
    platform::Color stored = colorDecoder(prefs.getString(key, "0"));
    _carBodyRenderer->material().color = stored == platform::Color::magenta() ? own : stored;
}

void ShopManager::OnOpenPaintWindow() {
    updatePaintWindow();
    if (_paintPruchaseButton) _paintPruchaseButton->setInteractable(false);
    garage::setShown(_videoAddForPaint, false);
    if (_localMainMenuManager) {
        // The menu keeps its close callbacks across scene loads; this one must not outlive the garage.
        std::weak_ptr<bool> alive = _alive;
        _localMainMenuManager->addSpecialStackEvent([this, alive] {
            if (!alive.expired()) updateCarPaint();
        });
    }
}

void ShopManager::updatePaintWindow() {
    auto& prefs = engine().prefs();
    bool allFree = prefs.getInt("Vip Level", 0) > FREE_PAINT_VIP_LEVEL;
    for (size_t i = 0; i < _carPaints.size(); ++i) {
        std::string key = paintKey(int(i));
        if (allFree) prefs.setInt(key, 1);
        garage::setShown(_carPaints[i]._lock, !allFree && prefs.getInt(key, 0) == 0);
    }
    // A VIP level bought while a paint is on trial may have made it free.
    if (!_localEncodedPaintColor.empty()) showPaintPrice();
}

bool ShopManager::paintUnlocked(int paintIndex) const { return engine().prefs().getInt(paintKey(paintIndex), 0) == 1; }

void ShopManager::showPaintPrice() {
    bool unlocked = paintUnlocked(_selectedPaintindex);
    garage::setText(_paintCost, unlocked ? "0" : std::to_string(CAR_PAINT_COST));
    _localPaintAvailableStatus = unlocked;
    garage::setShown(_videoAddForPaint, !unlocked);
}

void ShopManager::OnCheckPaint(int _index) {
    if (_index < 0 || _index >= int(_carPaints.size())) {
        platform::log::error("paint: there is no paint " + std::to_string(_index));
        return;
    }
    playSound(InterfaceClips::Spray);
    _selectedPaintindex = _index;
    const platform::Color& color = _carPaints[size_t(_index)]._paintColor;
    _localEncodedPaintColor = colorEncoder(color);
    if (_carBodyRenderer) _carBodyRenderer->material().color = color;
    showPaintPrice();
    if (_paintPruchaseButton) _paintPruchaseButton->setInteractable(true);
}

void ShopManager::paintCurrentPaint() {
    engine().prefs().setString(SessionVariables::CAR_COLOR + std::to_string(_realCarIndex), _localEncodedPaintColor);
}

void ShopManager::OnApplyPaint() { applyPaint(false); }

void ShopManager::applyPaint(bool confirmed) {
    if (_localEncodedPaintColor.empty()) {
        platform::log::warning("paint: nothing chosen to apply");
        return;
    }
    // The price is the one of now: a VIP level bought since the paint was chosen counts.
    updatePaintWindow();
    if (_localPaintAvailableStatus) {
        playSound(InterfaceClips::Spray);
        paintCurrentPaint();
        return;
    }
    if (getDiamondAmmount(engine().prefs()) < CAR_PAINT_COST) {
        openShopShortOf(ShortOf::Diamonds);
        return;
    }
    int paint = _selectedPaintindex;
    int car = _realCarIndex;
    if (!diamondSpendConfirmed(confirmed, "Unlock this paint for this car?", CAR_PAINT_COST, [this, paint, car] {
            if (_selectedPaintindex == paint && _realCarIndex == car) applyPaint(true);
        }))
        return;
    playSound(InterfaceClips::Spray);
    playSound(InterfaceClips::Reward);
    deduceDiamonds(CAR_PAINT_COST);
    engine().prefs().setInt(paintKey(_selectedPaintindex), 1);
    paintCurrentPaint();
    updatePaintWindow();
    OnCheckPaint(_selectedPaintindex);
}

void ShopManager::OnWatchAddForPaint() {
    if (_localEncodedPaintColor.empty()) {
        platform::log::warning("paint: an advert was watched with no paint chosen; nothing to unlock");
        return;
    }
    engine().prefs().setInt(paintKey(_selectedPaintindex), 1);
    paintCurrentPaint();
    updatePaintWindow();
    OnCheckPaint(_selectedPaintindex);
}
