#pragma once
// The store's own confirmation of a paid product, for the local store sandbox: while a
// purchase waits for the player's answer it shows the product, its price, Confirm and
// Cancel. Only Confirm completes the purchase (the shop grants it once); Cancel ends it
// with nothing paid or granted. It sits under the "Ads Manager" object, so a purchase
// begun before a scene load is still answered after it. With a real store the store
// draws its own dialog and this stays hidden.
#include <string>
#include <vector>

#include "platform/component.h"

namespace platform {
class GameObject;
namespace ui {
class Text;
}
}  // namespace platform

class StoreDialog : public platform::Component {
public:
    // A product as the store lists it.
    struct Product {
        std::string sku;
        std::string title;
        std::string price;

        void fields(platform::FieldVisitor& v);
    };

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void start() override;
    void update() override;

    void OnConfirmPurchase();
    void OnCancelPurchase();

private:
    void refresh();
    const Product* product(const std::string& sku) const;

    std::string _productsFile;
    std::vector<Product> _products;
    platform::GameObject* _panel = nullptr;
    platform::ui::Text* _productText = nullptr;
    platform::ui::Text* _priceText = nullptr;
    std::string _shownSku;
};
