#pragma once
// The shop's fulfilment by product id, on "Main UI System": a product id names a grant
// (a diamond pack, gift cars). Diamond packs are paid for, so the pack buttons go through
// the purchase service: `BuyPack` asks the player to confirm, and only a confirmed
// purchase reaches `Purchase`. The gift offers are paid in diamonds inside the game and
// call `Purchase` directly.
#include <string>

#include "platform/component.h"

class ShopManager;

class InappPurchases : public platform::Component {
public:
    static inline const std::string DIAMONDS = "Diamonds";
    static inline const std::string GIFT = "GIFTS";

    void load() override;
    void start() override;
    void onDestroy() override;

    // Applies the grant of `sku`; an id that matches no product does nothing (logged).
    void Purchase(const std::string& sku);
    // Starts the paid purchase of a diamond pack ("Diamonds" + pack size). False, with a
    // log line, for an id that is not a pack on sale or while another purchase waits.
    bool BuyPack(const std::string& sku);

    // The product id of the last fulfilment request.
    std::string Pid;

private:
    ShopManager* _localShopManager = nullptr;
    // The one registered as the purchase service's fulfiller (the menu of the loaded scene).
    static inline InappPurchases* _fulfiller = nullptr;
};
