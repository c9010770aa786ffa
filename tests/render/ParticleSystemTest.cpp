/*
 * Runs particle systems inside a real engine at a fixed 60 frames a second and checks their
 * counts, motion and playing state. Each test creates a silent system, sets its fields, calls Play
 * and then steps the engine, which does the simulating.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace bd {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // Playing on awake is turned off so that no particle appears before the test has set its
    // fields.
    ParticleSystem* Make(int capacity)
    {
        GameObject& object = engine.activeScene().CreateGameObject("Sparks");
        auto* ps = object.AddComponent<ParticleSystem>();
        ps->maxParticles = capacity;
        ps->playOnAwake = false;
        return ps;
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            engine.Step(1.0f / 60.0f);
        }
    }
    Engine engine;
};

TEST_F(ParticleSystemTest, ThePoolNeverGrowsPastItsCapacity)
{
    ParticleSystem* ps = Make(16);
    ps->burstCount = 100;
    ps->rateOverTime = 500.0f;
    ps->startLifetime = 10.0f;
    ps->Play();
    const Particle* pool = ps->particles();
    for (int i = 0; i < 120; ++i) {
        Step(1);
        ASSERT_LE(ps->particleCount(), 16);
    }
    EXPECT_EQ(ps->particleCount(), 16);
    EXPECT_EQ(ps->capacity(), 16);
    EXPECT_EQ(ps->particles(), pool) << "simulating must not reallocate the pool";
    // A direct request for more particles is held to the same limit when the pool is full.
    ps->Emit(1000);
    EXPECT_EQ(ps->particleCount(), 16);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndParticlesDieOfAge)
{
    ParticleSystem* ps = Make(64);
    ps->burstCount = 20;
    ps->burstInterval = 0.5f;
    ps->startLifetime = 0.4f; // each lives 0.28 to 0.52 s
    ps->Play();
    Step(1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // 40 frames are 0.67 s, longer than the oldest possible particle lives and past the next burst
    // at 0.5 s, so a system still emitting would be caught.
    Step(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleSystemTest, ParticlesFlyForwardAndFall)
{
    ParticleSystem* ps = Make(8);
    ps->transform().setPosition({0, 5, 0});
    ps->burstCount = 8;
    ps->coneAngle = 0.0f;
    ps->startSpeed = 1.0f;
    ps->gravityModifier = 1.0f;
    ps->startLifetime = 5.0f;
    ps->Play();
    Step(31);
    for (int i = 0; i < ps->particleCount(); ++i) {
        const Particle& p = ps->particles()[i];
        EXPECT_GT(p.position.z, 0.3f);
        // After about half a second free fall covers 0.5 * 9.81 * 0.25 = 1.23 units; the factor
        // 0.8 leaves slack for the stepwise simulation.
        EXPECT_LT(p.position.y, 5.0f - 0.5f * 9.81f * 0.25f * 0.8f);
    }
}

TEST_F(ParticleSystemTest, AOneShotSystemStopsByItself)
{
    ParticleSystem* ps = Make(32);
    ps->looping = false;
    ps->burstCount = 10;
    ps->burstInterval = 0.2f;
    ps->Play();
    Step(60);
    EXPECT_FALSE(ps->isPlaying());
    // One second would hold several bursts at this interval, but at most one burst's particles may
    // remain.
    EXPECT_LE(ps->particleCount(), 10);
}

} // namespace
} // namespace bd
