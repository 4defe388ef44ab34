/*
 * Ties the type and operation names used as text to the garage's component classes and their
 * member functions. Each text stands apart from the C++ name beside it, so renaming a method
 * leaves its operation name as it was.
 */
#include "garage/garage_types.h"

#include "garage/inapp_purchases.h"
#include "garage/shop_manager.h"
#include "platform/render/mesh_renderer.h"

namespace garage {

// The bound methods differ in what they take: unlockGiftCars a text list, OnCheckPaint a paint
// position, Purchase a product id, the others nothing.
void registerGarageTypes(platform::ComponentTypes& types) {
    // The garage models' bodies carry a mesh renderer; the engine registers it once its
    // renderer does, and until then the garage does.
    types.add<ShopManager>("ShopManager")
        .op("nextCar", &ShopManager::nextCar)
        .op("previousCar", &ShopManager::previousCar)
        .op("unlockCar", &ShopManager::unlockCar)
        .op("refreshCarProperties", &ShopManager::refreshCarProperties)
        .op("updateMarketVariables", &ShopManager::updateMarketVariables)
        .op("unlockGiftCars", &ShopManager::unlockGiftCars)
        .op("UpdateUpgradePanels", &ShopManager::UpdateUpgradePanels)
        .op("OnUpdateSpeed", &ShopManager::OnUpdateSpeed)
        .op("OnUpdateTorque", &ShopManager::OnUpdateTorque)
        .op("OnUpdateNos", &ShopManager::OnUpdateNos)
        .op("OnUpdateTire", &ShopManager::OnUpdateTire)
        .op("OnUpdateAlltoMax", &ShopManager::OnUpdateAlltoMax)
        .op("OnOpenPaintWindow", &ShopManager::OnOpenPaintWindow)
        .op("updatePaintWindow", &ShopManager::updatePaintWindow)
        .op("OnCheckPaint", &ShopManager::OnCheckPaint)
        .op("OnApplyPaint", &ShopManager::OnApplyPaint)
        .op("OnWatchAddForPaint", &ShopManager::OnWatchAddForPaint);
    // BuyPack gets no operation name here; Purchase grants at once, without asking for payment.
    types.add<InappPurchases>("InappPurchases").op("Purchase", &InappPurchases::Purchase);
}

}  // namespace garage
