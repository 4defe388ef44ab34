/*
 * Chooses the next script line from the state of the game and a seeded generator. An open purchase
 * or advert gets the first chance to be answered or waited out; otherwise one roll of 0 to 99
 * picks the kind of action and further draws fill in its details. How many numbers are drawn
 * depends on the game's state, so a seed repeats its moves only if the game behaves the same.
 */
#include "app/monkey_actions.h"

#include <vector>

#include "platform/ads/local_ads.h"
#include "platform/purchases/sandbox_purchases.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_actions.h"

namespace app {
namespace {

constexpr const char* kKeys[] = {"Escape", "Return", "Space", "Tab", "Left", "Right", "Up", "Down", "Shift+Tab"};
constexpr const char* kAdvertAnswers[] = {"ad next finished", "ad next skipped", "ad next failed", "ad ready", "ad unready"};

// Puts a backslash before quotes and backslashes, so the name Car "A" becomes "Car \"A\"" and
// stays one argument.
std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool advertOnScreen(platform::Engine& engine) {
    auto* local = dynamic_cast<platform::ads::LocalAdService*>(&engine.service<platform::ads::Advertising>().backend());
    return local && local->playing().has_value();
}

bool purchaseWaiting(platform::Engine& engine) {
    return engine.service<platform::purchases::Purchases>().backend().waiting().has_value();
}

}  // namespace

std::optional<MonkeyAction> MonkeyMoves::pressSomething(platform::Engine& engine) {
    auto& scene = engine.scene();
    std::vector<const platform::GameObject*> usable;
    for (auto& object : scene.objects()) {
        auto* widget = object->getComponent<platform::ui::Selectable>();
        if (!widget || !widget->isInteractable() || !platform::ui::isShown(*object)) continue;
        // A press goes by name, so only a widget its name finds first can be pressed.
        if (scene.findIncludingInactive(object->name()) != object.get()) continue;
        usable.push_back(object.get());
    }
    // below(0) would be a remainder by zero, so an empty list has to leave here.
    if (usable.empty()) return std::nullopt;
    return MonkeyAction{MonkeyActionKind::Press, "press " + quoted(usable[below(usable.size())]->name())};
}

MonkeyAction MonkeyMoves::next(platform::Engine& engine) {
    const bool racing = engine.scenes().current() == "Gameplay";
    // Half of the turns with a purchase waiting answer it, and a quarter of those answers confirm:
    // 1 in 8 confirms, 3 in 8 cancel.
    if (purchaseWaiting(engine) && below(2) == 0)
        return {MonkeyActionKind::Purchase, below(4) == 0 ? "purchase confirm" : "purchase cancel"};
    if (advertOnScreen(engine) && below(3) == 0) return {MonkeyActionKind::Wait, "wait 5"};
    // In the race the autoplay driver races; the player mostly lets it.
    const uint64_t roll = below(100);
    if (racing && roll < 60) return {MonkeyActionKind::Wait, "wait " + std::to_string(2 + below(9))};
    // With nothing to press, the roll falls through to a key: 40 fails here and then passes the
    // test below 77. In a race only rolls 60 to 64 get this far as presses.
    if (roll < 65) {
        if (auto press = pressSomething(engine)) return *press;
    }
    if (roll < 77) return {MonkeyActionKind::Key, std::string("key ") + kKeys[below(std::size(kKeys))]};
    if (roll < 87) return {MonkeyActionKind::Wait, "wait " + std::to_string(1 + below(20)) + "." + std::to_string(below(10))};
    // From 60 to 172859 seconds, so one step can cross up to two midnights or more.
    if (roll < 93) return {MonkeyActionKind::Clock, "clock +" + std::to_string(60 + below(2 * 86400))};
    return {MonkeyActionKind::Advert, kAdvertAnswers[below(std::size(kAdvertAnswers))]};
}

// Whatever has no known prefix, "restart" included, counts as Wait, a kind that neither spends nor
// earns.
MonkeyActionKind actionKindOf(const std::string& line) {
    auto starts = [&line](const char* word) { return line.rfind(word, 0) == 0; };
    if (starts("press ")) return MonkeyActionKind::Press;
    if (starts("key ")) return MonkeyActionKind::Key;
    if (starts("clock ")) return MonkeyActionKind::Clock;
    if (starts("ad ")) return MonkeyActionKind::Advert;
    if (starts("purchase ")) return MonkeyActionKind::Purchase;
    return MonkeyActionKind::Wait;
}

}  // namespace app
