// The race's effects as the game sets them up: the cars' minimap markers in their colours,
// the minimap's road, and, only while a window shows the race, tyre smoke, skid marks,
// exhaust flames in the boost colour and the lamps.
#include <array>

#include "app/autoplay.h"
#include "car/nos_handler.h"
#include "platform/render/effects/effects_list.h"
#include "platform/render/effects/glow.h"
#include "platform/render/effects/minimap_view.h"
#include "platform/physics_scene/physics_events.h"
#include "platform/render/effects/particle_emitter.h"
#include "platform/scene.h"
#include "race_game.h"
#include "vehicle/car_effects.h"
#include "vehicle/car_lights.h"
#include "vehicle/trelk_car_controller.h"
#include "vehicle/trelk_exhaust.h"

namespace {

using namespace race_test;
using platform::fx::EffectsList;

// Checks the effects that the race registers with the EffectsList service and those that hang on
// the player's car. Most tests go through race(), which loads a level, sets whether the engine
// presents, lets the autoplay player drive and finishes on a boost. The same drive is checked with
// presenting off and on, so the difference comes from that switch. Tests that turn presenting on
// turn it off again at their end.
class RaceEffects : public RaceTest {
protected:
    EffectsList& effects() { return engine().service<EffectsList>(); }
    int liveParticles() {
        int n = 0;
        for (auto* e : effects().emitters()) n += e->particles().size();
        return n;
    }
    // A classic race with two rivals, driven by the autoplay player for `seconds` after the
    // start, with NOS at level 2 for the last of it; `shown`: as if in a window.
    void race(double seconds, bool shown) {
        openLevel(kClassicTwo);
        // Loading creates the game, so the engine can be told to present only after openLevel; it
        // is told before the race starts so that the whole drive runs in that state.
        engine().setPresenting(shown);
        app::Autoplay::attach(engine());
        startRace();
        game->advance(seconds);
        // Two calls two frames apart take the boost to level 2, which the flame's colour is
        // checked against.
        manager().OnNos();
        game->frames(2);
        manager().OnNos();
        // Long enough for the flame to throw particles, and short enough that the boost is still
        // burning when the test looks.
        game->advance(0.5);
    }
};

TEST_F(RaceEffects, ThePlayersMarkerIsGreenTheRivalsRedAndTheMapShowsTheRoadOnceTheRaceStarts) {
    openLevel(kClassicTwo);
    EXPECT_TRUE(effects().minimaps().empty()) << "no minimap on the tap screen";
    startRace();
    // Asserted, not merely expected, because front() on an empty list would be undefined.
    ASSERT_EQ(effects().minimaps().size(), 1u);
    EXPECT_GT(effects().minimaps().front()->centre().size(), 20u);
    auto* player = Gamemanager::_player;
    ASSERT_NE(player, nullptr);
    std::vector<platform::Color> rivals;
    for (auto* marker : effects().markers()) {
        // A marker hangs directly under its car, so the parent's address tells whose it is. This
        // relies on each marker having a parent.
        const bool mine = &marker->gameObject().transform().parent()->gameObject() == player;
        if (mine) EXPECT_EQ(marker->color, (platform::Color{0, 1, 0, 0.6f}));
        else rivals.push_back(marker->color);
    }
    ASSERT_EQ(rivals.size(), 2u);
    for (const auto& c : rivals) EXPECT_EQ(c, (platform::Color{1, 0, 0, 0.3f}));
    // The player's marker lands inside the map's square.
    const platform::Vec2 screen(1280, 720);
    platform::Vec2 corner;
    float side = 0;
    auto* map = effects().minimaps().front();
    // Fills in the corner and side of the map's square for this screen size; toScreen must be
    // given the same size for the two to be comparable.
    map->screenRect(screen, corner, side);
    const platform::Vec2 at = map->toScreen(player->transform().position(), screen);
    EXPECT_GE(at.x, corner.x);
    EXPECT_LE(at.x, corner.x + side);
    EXPECT_GE(at.y, corner.y);
    EXPECT_LE(at.y, corner.y + side);
}

TEST_F(RaceEffects, HeadlessTheCarsMakeNoEffects) {
    race(6, false);
    EXPECT_EQ(effects().skidMarks().size(), 0);
    EXPECT_EQ(liveParticles(), 0);
    // The search covers inactive objects too, so smoke that was created but left switched off
    // would also fail.
    EXPECT_EQ(game->scene().findIncludingInactive("Tyre Smoke"), nullptr);
    EXPECT_EQ(game->scene().findIncludingInactive("Headlight Right"), nullptr);
    EXPECT_TRUE(effects().glows().empty());
}

TEST_F(RaceEffects, ShownInAWindowTheCarsMarkTheRoadFlameInTheBoostColourAndLightUp) {
    race(6, true);
    auto* player = Gamemanager::_player;
    auto* effectsOfPlayer = player->getComponent<vehicle::CarEffects>();
    ASSERT_NE(effectsOfPlayer, nullptr);
    EXPECT_EQ(effectsOfPlayer->tyres().size(), 4u);
    for (const auto& tyre : effectsOfPlayer->tyres()) EXPECT_NE(tyre.smoke, nullptr);
    // The smoke share is practically full at a slip of 2 and exactly 0 at 0.1, so small slips
    // leave no haze.
    EXPECT_GT(effectsOfPlayer->smokeShare(2.0f), 0.99f);
    EXPECT_EQ(effectsOfPlayer->smokeShare(0.1f), 0.0f);
    EXPECT_GT(effects().skidMarks().size(), 0) << "the launch spins the driven wheels";

    auto* nos = player->getComponent<car::NosHandler>();
    // The colours below are those of level 2, so the comparison makes sense only at that level.
    ASSERT_EQ(nos->_currentNosLevel, 2);
    auto* exhaust = player->getComponentsInChildren<vehicle::Trelk_Exhaust>().front();
    platform::fx::ParticleEmitter* flame = nullptr;
    for (auto* e : exhaust->gameObject().getComponentsInChildren<platform::fx::ParticleEmitter>()) flame = e;
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->emitting);
    EXPECT_GT(flame->particles().size(), 0);
    EXPECT_FLOAT_EQ(flame->tint.r, nos->_nosSecondLevelColor.r);
    EXPECT_FLOAT_EQ(flame->tint.b, nos->_nosSecondLevelColor.b);

    auto* lights = player->getComponent<vehicle::CarLights>();
    ASSERT_NE(lights->brakeLamps()[0].glow, nullptr);
    // The first argument is the foot brake and the second the handbrake.
    EXPECT_GT(lights->rearLevel(1, 0), lights->rearLevel(0, 0));
    EXPECT_FLOAT_EQ(lights->rearLevel(0, 1), 1.0f) << "the handbrake lights them too";
    engine().setPresenting(false);
}

TEST_F(RaceEffects, ShownInAWindowAWallScrapeAtSpeedThrowsSparksButTheGroundAndACrawlDoNot) {
    race(2, true);
    auto* player = Gamemanager::_player;
    auto* carEffects = player->getComponent<vehicle::CarEffects>();
    auto* controller = player->getComponent<vehicle::Trelk_CarControllerV3>();
    platform::fx::ParticleEmitter* sparks = nullptr;
    for (auto* e : player->getComponentsInChildren<platform::fx::ParticleEmitter>(true))
        if (e->gameObject().name() == "Sparks") sparks = e;
    ASSERT_NE(sparks, nullptr);
    struct Case {
        float normalY, speed;
        bool sparks;
        const char* what;
    };
    // The normal is built from normalY: 0 gives (1, 0, 0), a wall, while 0.95 gives about (0.05,
    // 1, 0), nearly straight up like the ground.
    const std::array<Case, 3> cases{{{0.0f, 60, true, "a wall at 60 km/h"},
                                     {0.95f, 60, false, "the ground at 60 km/h"},
                                     {0.0f, 5, false, "a wall at 5 km/h"}}};
    for (const auto& c : cases) {
        platform::ContactEvent e;
        e.point = player->transform().position() + platform::Vec3(1, 0.5f, 0);
        e.normal = glm::normalize(platform::Vec3(1 - c.normalY, c.normalY, 0));
        // Speed is written directly and no frame runs before the call, so the controller cannot
        // replace it and no particle can die. The count changes only through onContactStay.
        controller->speed = c.speed;
        const int before = sparks->particles().size();
        carEffects->onContactStay(e);
        EXPECT_EQ(sparks->particles().size() > before, c.sparks) << c.what;
    }
    // A touch that begins is a hit: a shower, well beyond a scrape's step. (A car bouncing
    // along a wall touches it only now and then; a few sparks a touch were not to be seen.)
    platform::ContactEvent touch;
    touch.point = player->transform().position() + platform::Vec3(1, 0.5f, 0);
    touch.normal = platform::Vec3(1, 0, 0);
    controller->speed = 60;
    const size_t start = sparks->particles().size();
    carEffects->onContactStay(touch);
    const size_t scrape = sparks->particles().size() - start;
    touch.began = true;
    carEffects->onContactStay(touch);
    // Takes off both the starting count and the scrape's share. With 10 at the start and 2 from
    // the scrape, the hit must add at least 8.
    const size_t hit = sparks->particles().size() - start - scrape;
    EXPECT_GE(hit, 4 * scrape) << scrape << " sparks a scraping step, " << hit << " at the hit";
    engine().setPresenting(false);
}

}  // namespace
