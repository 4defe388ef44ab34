#pragma once
// The store without payment: a purchase waits until the player (or a script: "purchase
// confirm|cancel") answers. No money moves; it exists so the game's paid path, confirm
// before grant, is the same as with a real store. Like a real store it keeps each confirmed
// purchase until the game consumes it, across runs: in the player's preference store under
// "Sandbox Purchases" (one "token sku" line each), where no real store has a place.
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/prefs.h"
#include "platform/purchases/purchase_service.h"

namespace platform::purchases {

class SandboxPurchases : public PurchaseService {
public:
    static inline const std::string KEPT_KEY = "Sandbox Purchases";

    // Purchases confirmed and not consumed in earlier runs are reported by the first collect.
    explicit SandboxPurchases(Prefs& prefs);

    bool begin(const std::string& sku) override;
    std::optional<std::string> waiting() const override { return waiting_; }
    void collect(std::vector<PurchaseResult>& out) override;
    bool consume(const std::string& token) override;

    // The player's answer to the waiting purchase; false when none waits. A confirmation
    // that cannot be recorded fails the purchase (nothing is paid).
    bool confirm();
    bool cancel();

    // Confirmed purchases not yet consumed, as {token, sku}.
    std::vector<std::pair<std::string, std::string>> kept() const;

private:
    bool answer(PurchaseOutcome outcome);
    bool storeKept(const std::vector<std::pair<std::string, std::string>>& purchases);

    Prefs& prefs_;
    std::optional<std::string> waiting_;
    std::vector<PurchaseResult> ended_;
};

}  // namespace platform::purchases
