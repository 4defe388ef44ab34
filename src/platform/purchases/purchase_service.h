#pragma once
// Paid products (the diamond packs). A purchase is begun with a product id; the store asks
// the player to confirm and pay; only a confirmed purchase is handed to the game's
// fulfiller, which grants the product. A purchase confirmed while no fulfiller listens
// (between scenes) is kept and handed over when one registers, so nothing paid is lost.
// The store keeps a confirmed purchase until the game consumes it, and the game consumes it
// in the same store batch as its grant: a crash in between leaves the purchase paid and not
// granted, and it is granted at the next start; it is never granted twice.
//
// The engine holds one `Purchases` service (engine.service<platform::purchases::Purchases>());
// its backend is the local sandbox unless a real store is plugged in.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace platform::purchases {

enum class PurchaseOutcome { Confirmed, Cancelled, Failed };
const char* outcomeName(PurchaseOutcome outcome);

struct PurchaseResult {
    std::string sku;
    PurchaseOutcome outcome;
    std::string token;  // the store's name for a confirmed purchase, to consume it by
};

// One store backend.
class PurchaseService {
public:
    virtual ~PurchaseService() = default;
    // Asks the player to buy `sku`. False when another purchase still waits for an answer.
    virtual bool begin(const std::string& sku) = 0;
    // The product waiting for the player's answer, if any.
    virtual std::optional<std::string> waiting() const = 0;
    // Main thread: moves the purchases that ended since the last call into `out`; the first
    // call also reports confirmed purchases of earlier runs that were never consumed.
    virtual void collect(std::vector<PurchaseResult>& out) = 0;
    // The game has granted the confirmed purchase `token`: the store forgets it. False
    // (logged) when that could not be recorded.
    virtual bool consume(const std::string& token) = 0;
};

// The engine's purchase service.
class Purchases : public EngineService {
public:
    using Fulfiller = std::function<void(const std::string& sku)>;

    explicit Purchases(Engine& engine);
    ~Purchases() override;

    // Begins a purchase; false (logged) while another one waits.
    bool buy(const std::string& sku);
    std::optional<std::string> waiting() const { return backend_->waiting(); }

    // The game's grant step for confirmed purchases; purchases kept while none was set are
    // handed over now. One fulfiller at a time; clear it when it goes away.
    void setFulfiller(Fulfiller fulfiller);
    void clearFulfiller();

    PurchaseService& backend() { return *backend_; }
    void useBackend(std::unique_ptr<PurchaseService> backend);

    // Raised for every purchase that ended (confirmed, cancelled or failed), after fulfilment.
    Event<const PurchaseResult&> ended;

    void afterFrame(double realDt) override;

private:
    void deliver(const PurchaseResult& purchase);

    Engine& engine_;
    std::unique_ptr<PurchaseService> backend_;
    Fulfiller fulfiller_;
    std::vector<PurchaseResult> results_;
    std::vector<PurchaseResult> unfulfilled_;
};

}  // namespace platform::purchases
