/*
 * Checks that an engine creates a service when it is first asked for, keeps that one instance and
 * shares it with no other engine. service() creates on demand, while findService() only looks and
 * returns null if nothing was made.
 */
#include <gtest/gtest.h>

#include "headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::HeadlessOptions;

struct Counter : platform::EngineService {
    explicit Counter(platform::Engine&) {}
    int value = 0;
};

// A service that needs another one while it is being made.
struct Needy : platform::EngineService {
    // This request runs inside service<Needy>(), so Counter is created and stored while Needy is
    // still under construction.
    explicit Needy(platform::Engine& engine) : counter(engine.service<Counter>()) { counter.value += 10; }
    Counter& counter;
};

TEST(EngineServices, EachEngineHasItsOwnMadeOnFirstUse) {
    HeadlessGame a(HeadlessOptions{.boot = false});
    HeadlessGame b(HeadlessOptions{.boot = false});
    // Looking a service up must not create it.
    EXPECT_EQ(a.engine().findService<Counter>(), nullptr);

    a.engine().service<Counter>().value = 3;
    EXPECT_EQ(&a.engine().service<Counter>(), a.engine().findService<Counter>());
    EXPECT_EQ(a.engine().service<Counter>().value, 3);
    EXPECT_EQ(b.engine().findService<Counter>(), nullptr) << "another engine's service leaked in";
    EXPECT_EQ(b.engine().service<Counter>().value, 0);
    EXPECT_NE(&a.engine().service<Counter>(), &b.engine().service<Counter>());
}

TEST(EngineServices, AServiceMadeWhileAnotherIsMadeIsFoundToo) {
    HeadlessGame game(HeadlessOptions{.boot = false});
    Needy& needy = game.engine().service<Needy>();
    EXPECT_EQ(&needy.counter, game.engine().findService<Counter>());
    // 0 + 10: Needy's constructor ran once, on the same Counter found here.
    EXPECT_EQ(game.engine().service<Counter>().value, 10);
    EXPECT_EQ(&game.engine().service<Needy>(), &needy);
}

}  // namespace
