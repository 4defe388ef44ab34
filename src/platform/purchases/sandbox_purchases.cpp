#include "platform/purchases/sandbox_purchases.h"

namespace platform::purchases {

bool SandboxPurchases::begin(const std::string& sku) {
    if (waiting_) return false;
    waiting_ = sku;
    return true;
}

bool SandboxPurchases::answer(PurchaseOutcome outcome) {
    if (!waiting_) return false;
    ended_.push_back({*waiting_, outcome});
    waiting_.reset();
    return true;
}

bool SandboxPurchases::confirm() { return answer(PurchaseOutcome::Confirmed); }
bool SandboxPurchases::cancel() { return answer(PurchaseOutcome::Cancelled); }

void SandboxPurchases::collect(std::vector<PurchaseResult>& out) {
    if (ended_.empty()) return;
    for (auto& r : ended_) out.push_back(std::move(r));
    ended_.clear();
}

}  // namespace platform::purchases
