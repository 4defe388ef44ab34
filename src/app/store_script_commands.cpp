/*
 * Lets a script steer the local advert service and the purchase sandbox through two commands. A
 * handler fetches the engine's service, narrows its backend with dynamic_cast and acts on it
 * directly. An empty result means success; a text is the error, returned for example when the
 * backend is of another kind or the arguments do not fit.
 */
#include "app/store_script_commands.h"

#include "app/script_runner.h"
#include "platform/ads/local_ads.h"
#include "platform/purchases/sandbox_purchases.h"

namespace app {

namespace {

using Result = std::optional<std::string>;

Result adCommand(platform::Engine& engine, const ScriptRunner::Args& a) {
    const char* usage = "usage: ad ready|unready, or ad next finished|skipped|failed";
    auto* local = dynamic_cast<platform::ads::LocalAdService*>(&engine.service<platform::ads::Advertising>().backend());
    if (!local) return std::string("ad: adverts come from a network, not the local service");
    // The command word counts as an argument: "ad ready" has size 2 and "ad next failed" size 3.
    // Testing the size first keeps a[1] and a[2] in range.
    if (a.size() == 2 && a[1] == "ready") local->setReady(true);
    else if (a.size() == 2 && a[1] == "unready") local->setReady(false);
    else if (a.size() == 3 && a[1] == "next") {
        using platform::ads::ShowResult;
        if (a[2] == "finished") local->queueNextResult(ShowResult::Finished);
        else if (a[2] == "skipped") local->queueNextResult(ShowResult::Skipped);
        else if (a[2] == "failed") local->queueNextResult(ShowResult::Failed);
        else return std::string(usage);
    } else {
        return std::string(usage);
    }
    return std::nullopt;
}

Result purchaseCommand(platform::Engine& engine, const ScriptRunner::Args& a) {
    auto& purchases = engine.service<platform::purchases::Purchases>();
    auto* sandbox = dynamic_cast<platform::purchases::SandboxPurchases*>(&purchases.backend());
    if (!sandbox) return std::string("purchase: purchases go to a real store, not the sandbox");
    if (a.size() != 2 || (a[1] != "confirm" && a[1] != "cancel"))
        return std::string("usage: purchase confirm|cancel");
    // Both calls report whether a purchase was waiting, so an answer given too early fails the
    // command.
    bool answered = a[1] == "confirm" ? sandbox->confirm() : sandbox->cancel();
    if (!answered) return std::string("purchase: no purchase waits for an answer");
    return std::nullopt;
}

}  // namespace

void addStoreScriptCommands(ScriptRunner& runner) {
    // The lambdas hold a reference to the engine, so it must outlive the commands registered here.
    platform::Engine& engine = runner.engine();
    runner.addCommand("ad", [&engine](const ScriptRunner::Args& a) { return adCommand(engine, a); });
    runner.addCommand("purchase", [&engine](const ScriptRunner::Args& a) { return purchaseCommand(engine, a); });
}

}  // namespace app
