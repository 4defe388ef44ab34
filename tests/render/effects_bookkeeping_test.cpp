// The effects' bookkeeping without a picture: live particles under their cap, births from a
// rate, the skid marks' ring, and the emitters doing nothing unless a window shows the game.
#include <gtest/gtest.h>

#include <array>

#include "headless_game.h"
#include "platform/game_object.h"
#include "platform/render/effects/effects_list.h"
#include "platform/render/effects/particle_emitter.h"
#include "platform/render/effects/particle_pool.h"
#include "platform/render/effects/skid_marks.h"
#include "platform/scene.h"

namespace {

using platform::Vec3;
using namespace platform::fx;

TEST(ParticlePool, HoldsItsCapRemovesTheDeadAndKeepsTheNewestWhenItShrinks) {
    ParticlePool pool(3);
    for (int i = 0; i < 5; ++i) {
        Particle* p = pool.spawn();
        if (i < 3) {
            ASSERT_NE(p, nullptr) << "birth " << i;
            // The different lives also serve as names: the checks below tell by them which
            // particle is still there.
            p->life = 1.0f + float(i);  // lives 1, 2 and 3 s
            p->velocity = Vec3(0, 0, 2);
        } else {
            EXPECT_EQ(p, nullptr) << "a full pool refuses birth " << i;
        }
    }
    // Half a second at 2 m/s moves each particle to z = 1. Gravity and drag are 0, so the velocity
    // stays as set.
    pool.step(0.5f, 0, 0);
    EXPECT_EQ(pool.size(), 3);
    EXPECT_FLOAT_EQ(pool.live()[0].position.z, 1.0f);
    pool.step(0.5f, 0, 0);  // 1 s: the first has lived its life
    ASSERT_EQ(pool.size(), 2);
    EXPECT_FLOAT_EQ(pool.live()[0].life, 2.0f);
    // The particles with lives 2 and 3 are left, in order of birth, so shrinking to one has to
    // drop the front of the list.
    pool.setCapacity(1);
    ASSERT_EQ(pool.size(), 1);
    EXPECT_FLOAT_EQ(pool.live()[0].life, 3.0f) << "the newest stays";
    EXPECT_EQ(pool.spawn(), nullptr) << "full again at the new cap";
}

TEST(ParticlePool, GravityPullsDownAndDragSlows) {
    ParticlePool pool(1);
    Particle* p = pool.spawn();
    p->life = 10;
    p->velocity = Vec3(10, 0, 0);
    // The arguments are time step, gravity and drag. Gravity comes first and drag then acts on the
    // result: (0 - 9) * 0.5 = -4.5, where the other order would give -9.
    pool.step(1.0f, 9.0f, 0.5f);
    EXPECT_FLOAT_EQ(pool.live()[0].velocity.y, -4.5f);  // -9, then half kept
    EXPECT_FLOAT_EQ(pool.live()[0].velocity.x, 5.0f);
}

TEST(BirthClock, ARateMakesThatManyBirthsASecondAtAnyFrameLength) {
    struct Case {
        float rate, dt;
        int frames, births;
    };
    // At 7.5 a second and 1/30 s a frame, only 0.25 of a birth falls due each frame. The clock has
    // to carry that fraction over to reach 120 * 0.25 = 30; rounding each frame down would give
    // none. Zero and negative rates give no births.
    const std::array<Case, 5> cases{{{10, 1 / 60.0f, 60, 10}, {7.5f, 1 / 30.0f, 120, 30}, {100, 0.25f, 4, 100},
                                     {0, 1 / 60.0f, 60, 0}, {-5, 1 / 60.0f, 60, 0}}};
    for (const auto& c : cases) {
        BirthClock clock;
        int total = 0;
        for (int i = 0; i < c.frames; ++i) total += clock.births(c.rate, c.dt);
        // One birth of slack allows for float rounding when the last fraction falls just short of
        // a whole.
        EXPECT_NEAR(total, c.births, 1) << "rate " << c.rate << " dt " << c.dt;
    }
}

// Relies on pieces() listing the oldest first. Returns null for an empty buffer, so callers check
// the size before they use the result.
SkidPiece const* newest(const SkidMarkBuffer& b) { return b.pieces().empty() ? nullptr : b.pieces().back(); }

TEST(SkidMarks, AWheelLaysPiecesAsItTravelsAndALiftBreaksTheStrip) {
    SkidMarkBuffer marks(16);
    const int wheel = marks.newTrail();
    const Vec3 up(0, 1, 0), across(1, 0, 0);
    marks.mark(wheel, Vec3(0, 0, 0), up, across, 0.2f, 1, 0);
    EXPECT_EQ(marks.size(), 0) << "the first mark only says where the strip starts";
    marks.mark(wheel, Vec3(0, 0, 0.1f), up, across, 0.2f, 1, 0);
    EXPECT_EQ(marks.size(), 0) << "closer than a piece's length: nothing yet";
    marks.mark(wheel, Vec3(0, 0, 0.5f), up, across, 0.2f, 1, 0);
    ASSERT_EQ(marks.size(), 1);
    // A width of 0.2 along x puts the two sides at -0.1 and 0.1. Corner 0 belongs to the start of
    // the piece and corner 2 to its end.
    const SkidPiece& first = *newest(marks);
    EXPECT_FLOAT_EQ(first.corners[0].x, -0.1f);  // from the start, left
    EXPECT_FLOAT_EQ(first.corners[2].x, 0.1f);   // to here, right
    EXPECT_FLOAT_EQ(first.corners[2].z, 0.5f);
    marks.lift(wheel);
    marks.mark(wheel, Vec3(0, 0, 5), up, across, 0.2f, 1, 1);
    EXPECT_EQ(marks.size(), 1) << "after a lift the strip starts again, not joined across the gap";
    // The new piece starts at z = 5, where the wheel came down again, and not at 0.5, where the
    // first strip ended.
    marks.mark(wheel, Vec3(0, 0, 5.5f), up, across, 0.2f, 1, 1);
    ASSERT_EQ(marks.size(), 2);
    EXPECT_FLOAT_EQ(newest(marks)->corners[0].z, 5.0f);
}

TEST(SkidMarks, TheRingWritesOverTheOldestAndPiecesFade) {
    SkidMarkBuffer marks(4);
    const int wheel = marks.newTrail();
    // Seven marks lay six pieces, since the first only sets the start. They end at z = 1 to 6, and
    // a ring of four keeps those ending at 3, 4, 5 and 6.
    for (int i = 0; i <= 6; ++i) marks.mark(wheel, Vec3(0, 0, float(i)), Vec3(0, 1, 0), Vec3(1, 0, 0), 0.2f, 1, float(i));
    const auto pieces = marks.pieces();
    ASSERT_EQ(pieces.size(), 4u);
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_FLOAT_EQ(pieces[i]->corners[2].z, float(i + 3)) << "oldest first, the first two written over";
    marks.setCapacity(2);
    ASSERT_EQ(marks.size(), 2);
    EXPECT_FLOAT_EQ(marks.pieces()[0]->corners[2].z, 5.0f) << "shrinking keeps the newest";

    struct Fade {
        float age, alpha;
    };
    SkidPiece piece;
    piece.bornAt = 10;
    piece.strength = 0.8f;
    // The fade is a straight line from the piece's strength down to 0: half way through, 0.8 * 0.5
    // = 0.4. Past the end the alpha stays at 0 and does not turn negative.
    for (const Fade f : {Fade{0, 0.8f}, Fade{SkidMarkBuffer::kFadeSeconds / 2, 0.4f}, Fade{SkidMarkBuffer::kFadeSeconds, 0},
                         Fade{100, 0}})
        EXPECT_NEAR(SkidMarkBuffer::alpha(piece, 10 + f.age), f.alpha, 1e-5f) << "age " << f.age;
}

TEST(EffectsList, LowQualityKeepsOnlyAShortTrailOfSkidMarks) {
    testing_support::HeadlessGame game({.boot = false});
    auto& list = game.engine().service<EffectsList>();
    EXPECT_EQ(list.skidMarks().capacity(), EffectsList::kSkidPiecesHigh);
    // The change reaches the existing buffer at once, without a frame in between.
    list.setHighQuality(false);
    EXPECT_EQ(list.skidMarks().capacity(), EffectsList::kSkidPiecesLow);
    EXPECT_LT(EffectsList::kSkidPiecesLow * 4, EffectsList::kSkidPiecesHigh);
}

// Sets up one emitter with round numbers. The life of 10 s is longer than any test here advances
// the game, so the particle counts reflect births, the cap and switching off, never old age.
struct EmitterFixture {
    testing_support::HeadlessGame game{{.boot = false}};
    ParticleEmitter* emitter = nullptr;
    EmitterFixture() {
        auto& object = game.scene().createObject("Smoke");
        emitter = &object.addComponent<ParticleEmitter>();
        emitter->rate = 30;
        emitter->life = 10;
        emitter->maxParticles = 100;
        emitter->burst = 20;
    }
};

TEST(ParticleEmitter, SimulatesNothingHeadless) {
    EmitterFixture f;
    ASSERT_FALSE(f.game.engine().presenting());
    f.game.advance(1.0);
    // Tries the other ways to make particles besides the steady rate: a direct request, then the
    // burst that comes with switching on.
    f.emitter->emitAt(Vec3(0), 10);
    f.emitter->gameObject().setActive(false);
    f.emitter->gameObject().setActive(true);  // a burst would come here
    EXPECT_EQ(f.emitter->particles().size(), 0);
}

TEST(ParticleEmitter, InAWindowItEmitsItsRateBurstsOnSwitchingOnAndHoldsItsCap) {
    EmitterFixture f;
    f.game.engine().setPresenting(true);
    f.game.advance(1.0);
    // Only the rate counts here: the object became active before the window was showing, so the
    // burst of 20 is not part of the 30.
    EXPECT_NEAR(f.emitter->particles().size(), 30, 2) << "30 a second";
    f.emitter->gameObject().setActive(false);
    EXPECT_EQ(f.emitter->particles().size(), 0) << "switched off, its particles go";
    f.emitter->gameObject().setActive(true);
    EXPECT_EQ(f.emitter->particles().size(), 20) << "the burst";
    // The burst's 20 are still alive, and 30 * 0.5 * 2 s adds 30 more, which makes 50.
    f.emitter->rateScale = 0.5f;
    f.game.advance(2.0);
    EXPECT_NEAR(f.emitter->particles().size(), 20 + 30, 2) << "half the rate for 2 s";
    // Now 300 a second are due, 600 in 2 s on top of the 50, so the cap of 100 decides the count.
    f.emitter->rateScale = 10;
    f.game.advance(2.0);
    EXPECT_EQ(f.emitter->particles().size(), 100) << "never above the cap";
    f.game.engine().setPresenting(false);
}

TEST(ParticleEmitter, LowQualityEmitsAShareAndCapsAShare) {
    EmitterFixture f;
    f.emitter->lowQualityShare = 0.25f;
    // Set before the window shows, so no particle is born at the full rate.
    f.game.engine().service<EffectsList>().setHighQuality(false);
    f.game.engine().setPresenting(true);
    f.game.advance(2.0);
    EXPECT_NEAR(f.emitter->particles().size(), 15, 2) << "a quarter of 30 a second for 2 s";
    // The share applies to the cap as well: 300 * 0.25 * 2 s asks for 150 more, but only 100 *
    // 0.25 = 25 may live.
    f.emitter->rateScale = 10;
    f.game.advance(2.0);
    EXPECT_EQ(f.emitter->particles().size(), 25) << "a quarter of the cap";
    f.game.engine().setPresenting(false);
}

TEST(ParticleEmitter, ColourAndSizeFollowTheParticlesLife) {
    // An emitter without a game object is enough, since colour and size are worked out from its
    // fields and the particle passed in.
    ParticleEmitter e;
    e.startColor = {1, 0, 0, 1};
    e.endColor = {0, 0, 1, 0};
    e.tint = {1, 1, 1, 0.5f};
    e.startSize = 1;
    e.endSize = 3;
    Particle p;
    p.life = 2;
    // Age 1 of life 2 is the half-way point: alpha is 0.5 before the tint halves it to 0.25, and
    // size lies midway between 1 and 3.
    p.age = 1;
    p.spin = 0.5f;  // the middle of the size variety
    const auto c = e.colorAt(p);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.25f) << "the tint's alpha multiplies";
    EXPECT_FLOAT_EQ(e.sizeAt(p), 2.0f);
}

}  // namespace
