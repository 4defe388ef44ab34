/*
 * Mirrors the sandbox store's waiting purchase onto a panel by polling: start, update and both
 * buttons run refresh, which compares the waiting sku with the one last drawn. The buttons pass
 * the answer to the sandbox and then refresh, so the panel follows the store's state instead of
 * deciding by itself when to close. Titles and prices come from the product list read in load.
 */
#include "menu/store_dialog.h"

#include "menu/scene_helpers.h"
#include "platform/content_file.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/purchases/sandbox_purchases.h"

namespace {
// Null when the backend is of another type; refresh treats that as nothing waiting.
platform::purchases::SandboxPurchases* sandbox(platform::Engine& engine) {
    return dynamic_cast<platform::purchases::SandboxPurchases*>(&engine.service<platform::purchases::Purchases>().backend());
}
}  // namespace

void StoreDialog::Product::fields(platform::FieldVisitor& v) {
    v.field("sku", sku);
    v.field("title", title);
    v.field("price", price);
}

void StoreDialog::fields(platform::FieldVisitor& v) {
    v.field("products", _productsFile);
    v.ref("_panel", _panel);
    v.ref("_productText", _productText);
    v.ref("_priceText", _priceText);
}

void StoreDialog::load() {
    if (!_productsFile.empty())
        platform::readContentFile(engine(), _productsFile, [this](platform::FieldVisitor& v) { v.records("products", _products); });
}

void StoreDialog::start() { refresh(); }
void StoreDialog::update() { refresh(); }

const StoreDialog::Product* StoreDialog::product(const std::string& sku) const {
    for (auto& p : _products)
        if (p.sku == sku) return &p;
    return nullptr;
}

void StoreDialog::refresh() {
    auto* store = sandbox(engine());
    auto waiting = store ? store->waiting() : std::nullopt;
    if (!waiting) {
        if (menu::isShown(_panel)) menu::setShown(_panel, false);
        // Forgetting the sku makes the next purchase write its texts again, even for the same
        // product.
        _shownSku.clear();
        return;
    }
    if (!menu::isShown(_panel)) menu::setShown(_panel, true);
    // This runs every frame, so the texts are set and the warning below is logged only when the
    // sku changes.
    if (*waiting == _shownSku) return;
    _shownSku = *waiting;
    const Product* p = product(*waiting);
    if (!p) platform::log::warning("store: \"" + *waiting + "\" is not in the store's product list; its id is shown");
    menu::setText(_productText, p ? p->title : *waiting);
    menu::setText(_priceText, p ? p->price : "");
}

void StoreDialog::OnConfirmPurchase() {
    if (auto* store = sandbox(engine())) store->confirm();
    refresh();
}

void StoreDialog::OnCancelPurchase() {
    if (auto* store = sandbox(engine())) store->cancel();
    refresh();
}
