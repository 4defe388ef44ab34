/*
 * Turns a product id into a change on the ShopManager of the same object. A paid pack leaves
 * through BuyPack to the purchase service and returns through the callback registered in start,
 * which runs Purchase. A static pointer shared by the instances records whose callback is
 * registered.
 */
#include "garage/inapp_purchases.h"

#include <array>
#include <string_view>

#include "garage/shop_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/purchases/purchase_service.h"

namespace {

// The diamond packs on sale for money, by product id.
constexpr std::array<std::string_view, 5> PACKS_ON_SALE = {"Diamonds50", "Diamonds100", "Diamonds220", "Diamonds350",
                                                           "Diamonds650"};

// Matches the whole id, so Diamonds200, a gift offer's price, is refused as a pack.
bool isPackOnSale(std::string_view sku) {
    for (auto pack : PACKS_ON_SALE)
        if (pack == sku) return true;
    return false;
}

}  // namespace

void InappPurchases::load() {
    _localShopManager = gameObject().getComponent<ShopManager>();
    if (!_localShopManager) platform::log::error("shop: no ShopManager on '" + gameObject().name() + "'; purchases grant nothing");
}

// Registered once the scene has loaded, so that a purchase kept from before is granted
// with the garage ready.
void InappPurchases::start() {
    _fulfiller = this;
    engine().service<platform::purchases::Purchases>().setFulfiller([this](const std::string& sku) { Purchase(sku); });
}

void InappPurchases::onDestroy() {
    // If another instance has registered since, the callback is no longer ours, and clearing it
    // would leave that instance without purchases.
    if (_fulfiller != this) return;
    _fulfiller = nullptr;
    // The registered callback captures this, so it must be gone before the component is.
    if (auto* purchases = engine().findService<platform::purchases::Purchases>()) purchases->clearFulfiller();
}

bool InappPurchases::BuyPack(const std::string& sku) {
    if (!isPackOnSale(sku)) {
        platform::log::error("shop: \"" + sku + "\" is not a diamond pack on sale; nothing is bought");
        return false;
    }
    return engine().service<platform::purchases::Purchases>().buy(sku);
}

void InappPurchases::Purchase(const std::string& sku) {
    // Set before any check, so it also holds an id that ends up granting nothing.
    Pid = sku;
    if (!_localShopManager) {
        platform::log::error("shop: \"" + sku + "\" cannot be granted without a ShopManager");
        return;
    }
    ShopManager& shop = *_localShopManager;
    struct Pack {
        const char* id;
        int diamonds;
    };
    // Keep in step with PACKS_ON_SALE: a pack listed there but not here would be bought and then
    // end at the unknown id warning.
    static constexpr Pack grants[] = {{"Diamonds50", 50}, {"Diamonds100", 100}, {"Diamonds220", 220},
                                      {"Diamonds350", 350}, {"Diamonds650", 650}};
    for (auto& pack : grants)
        if (sku == pack.id) {
            shop.addDiamonds(pack.diamonds);
            return;
        }
    // The prices of the two gift offers.
    if (sku == DIAMONDS + "200" || sku == DIAMONDS + "1000") {
        platform::log::info("call subtract : " + sku);
        // These ids take diamonds away, unlike the packs above that share their prefix.
        shop.subtractDiamonds(sku == DIAMONDS + "200" ? 200 : 1000);
        return;
    }
    if (sku == GIFT + "10") {
        shop.unlockGiftCars("10");
        return;
    }
    if (sku == GIFT + "141516") {
        shop.unlockGiftCars("14,15,16");
        return;
    }
    platform::log::warning("shop: unknown product id \"" + sku + "\"; nothing granted");
}
