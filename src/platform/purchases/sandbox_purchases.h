#pragma once
// The store without payment: a purchase waits until the player (or a script: "purchase
// confirm|cancel") answers. No money moves; it exists so the game's paid path, confirm
// before grant, is the same as with a real store.
#include <optional>
#include <string>
#include <vector>

#include "platform/purchases/purchase_service.h"

namespace platform::purchases {

class SandboxPurchases : public PurchaseService {
public:
    bool begin(const std::string& sku) override;
    std::optional<std::string> waiting() const override { return waiting_; }
    void collect(std::vector<PurchaseResult>& out) override;

    // The player's answer to the waiting purchase; false when none waits.
    bool confirm();
    bool cancel();

private:
    bool answer(PurchaseOutcome outcome);
    std::optional<std::string> waiting_;
    std::vector<PurchaseResult> ended_;
};

}  // namespace platform::purchases
