/*
 * Carries a purchase from the buy request to the game's grant. After each frame the purchases that
 * ended are taken from the backend; a confirmed one goes through deliver, which grants it or puts
 * it in unfulfilled_, and only then is its end announced. Setting a fulfiller runs the purchases
 * in unfulfilled_ through deliver again.
 */
#include "platform/purchases/purchase_service.h"

#include "platform/log.h"
#include "platform/purchases/sandbox_purchases.h"

namespace platform::purchases {

const char* outcomeName(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Confirmed: return "confirmed";
        case PurchaseOutcome::Cancelled: return "cancelled";
        case PurchaseOutcome::Failed: return "failed";
    }
    return "?";
}

Purchases::Purchases(Engine& engine) : engine_(engine), backend_(std::make_unique<SandboxPurchases>(engine.prefs())) {}
Purchases::~Purchases() = default;

bool Purchases::buy(const std::string& sku) {
    if (backend_->begin(sku)) {
        log::info("purchase: " + sku + " waits for the player's answer");
        return true;
    }
    log::warning("purchase: " + sku + " refused, " + backend_->waiting().value_or("another purchase") +
                 " still waits for an answer");
    return false;
}

void Purchases::setFulfiller(Fulfiller fulfiller) {
    fulfiller_ = std::move(fulfiller);
    if (!fulfiller_) return;
    // Moved out first, because deliver appends to unfulfilled_ again when a grant cannot be saved,
    // and that would disturb a loop over the same list.
    auto kept = std::move(unfulfilled_);
    unfulfilled_.clear();
    for (auto& purchase : kept) deliver(purchase);
}

void Purchases::clearFulfiller() { fulfiller_ = nullptr; }

void Purchases::useBackend(std::unique_ptr<PurchaseService> backend) {
    // Null is ignored, so backend_, first set in the constructor, always points to a backend.
    if (backend) backend_ = std::move(backend);
}

void Purchases::deliver(const PurchaseResult& purchase) {
    if (!fulfiller_) {
        log::info("purchase: " + purchase.sku + " is paid and kept until the shop can grant it");
        unfulfilled_.push_back(purchase);
        return;
    }
    // The grant and the consumption are stored together or not at all.
    PrefsBatch grant(engine_.prefs());
    fulfiller_(purchase.sku);
    backend_->consume(purchase.token);
    if (grant.commit()) return;
    log::error("purchase: the grant of " + purchase.sku +
               " could not be saved; the purchase stays paid and is granted again when the shop next opens");
    // Waits in memory for the next setFulfiller, which calls the fulfiller for this sku once more.
    unfulfilled_.push_back(purchase);
}

void Purchases::afterFrame(double) {
    backend_->collect(results_);
    if (results_.empty()) return;
    for (auto& r : results_) {
        log::info("purchase: " + r.sku + " " + outcomeName(r.outcome));
        if (r.outcome == PurchaseOutcome::Confirmed) deliver(r);
        ended.raise(r);
    }
    results_.clear();
}

}  // namespace platform::purchases
