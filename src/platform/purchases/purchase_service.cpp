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

Purchases::Purchases(Engine&) : backend_(std::make_unique<SandboxPurchases>()) {}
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
    auto kept = std::move(unfulfilled_);
    unfulfilled_.clear();
    for (auto& sku : kept) deliver(sku);
}

void Purchases::clearFulfiller() { fulfiller_ = nullptr; }

void Purchases::useBackend(std::unique_ptr<PurchaseService> backend) {
    if (backend) backend_ = std::move(backend);
}

void Purchases::deliver(const std::string& sku) {
    if (fulfiller_) {
        fulfiller_(sku);
        return;
    }
    log::info("purchase: " + sku + " is paid and kept until the shop can grant it");
    unfulfilled_.push_back(sku);
}

void Purchases::afterFrame(double) {
    backend_->collect(results_);
    if (results_.empty()) return;
    for (auto& r : results_) {
        log::info("purchase: " + r.sku + " " + outcomeName(r.outcome));
        if (r.outcome == PurchaseOutcome::Confirmed) deliver(r.sku);
        ended.raise(r);
    }
    results_.clear();
}

}  // namespace platform::purchases
