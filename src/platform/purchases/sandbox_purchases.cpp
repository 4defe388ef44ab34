/*
 * Plays the store locally, with one purchase at a time waiting for an answer. A confirmed purchase
 * is first written to the preference store and then queued in ended_, from where collect hands it
 * on; consume takes it off the stored list. At construction the stored list fills the same queue,
 * so purchases left from an earlier run take the same path as new ones.
 */
#include "platform/purchases/sandbox_purchases.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/log.h"

namespace platform::purchases {

SandboxPurchases::SandboxPurchases(Prefs& prefs) : prefs_(prefs) {
    for (auto& [token, sku] : kept()) {
        log::info("purchase: " + sku + " was paid in an earlier run and not granted yet; it is granted now");
        ended_.push_back({sku, PurchaseOutcome::Confirmed, token});
    }
}

std::vector<std::pair<std::string, std::string>> SandboxPurchases::kept() const {
    std::vector<std::pair<std::string, std::string>> purchases;
    std::istringstream lines(prefs_.getString(KEPT_KEY, ""));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        // Split at the first space: "3 gems" gives token "3" and product "gems", and a product may
        // itself contain spaces. A line with either part empty is skipped.
        const size_t space = line.find(' ');
        if (space == std::string::npos || space == 0 || space + 1 == line.size()) {
            log::error("purchase: a kept purchase \"" + line + "\" is not \"token product\" and cannot be granted");
            continue;
        }
        purchases.emplace_back(line.substr(0, space), line.substr(space + 1));
    }
    return purchases;
}

bool SandboxPurchases::storeKept(const std::vector<std::pair<std::string, std::string>>& purchases) {
    std::string text;
    for (auto& [token, sku] : purchases) text += token + " " + sku + "\n";
    // An empty list removes the key instead of storing an empty text.
    return text.empty() ? prefs_.deleteKey(KEPT_KEY) : prefs_.setString(KEPT_KEY, text);
}

bool SandboxPurchases::begin(const std::string& sku) {
    if (waiting_) return false;
    waiting_ = sku;
    return true;
}

bool SandboxPurchases::answer(PurchaseOutcome outcome) {
    if (!waiting_) return false;
    std::string token;
    if (outcome == PurchaseOutcome::Confirmed) {
        // Paying is recording the purchase: the next token after the highest one kept.
        auto purchases = kept();
        long next = 1;
        // With tokens 1 and 3 kept, next goes 1, 2, 4 and the new token is "4"; with none kept it
        // is "1". This keeps tokens unique among the kept purchases, which consume relies on.
        for (auto& p : purchases) next = std::max(next, std::atol(p.first.c_str()) + 1);
        token = std::to_string(next);
        purchases.emplace_back(token, *waiting_);
        if (!storeKept(purchases)) {
            log::error("purchase: " + *waiting_ + " could not be recorded; it fails and nothing is paid");
            outcome = PurchaseOutcome::Failed;
            token.clear();
        }
    }
    // Queued only after the attempt to record it, so a purchase reported as confirmed is already
    // on the stored list.
    ended_.push_back({*waiting_, outcome, token});
    waiting_.reset();
    return true;
}

bool SandboxPurchases::confirm() { return answer(PurchaseOutcome::Confirmed); }
bool SandboxPurchases::cancel() { return answer(PurchaseOutcome::Cancelled); }

bool SandboxPurchases::consume(const std::string& token) {
    auto purchases = kept();
    std::erase_if(purchases, [&](const auto& p) { return p.first == token; });
    return storeKept(purchases);
}

void SandboxPurchases::collect(std::vector<PurchaseResult>& out) {
    if (ended_.empty()) return;
    for (auto& r : ended_) out.push_back(std::move(r));
    ended_.clear();
}

}  // namespace platform::purchases
