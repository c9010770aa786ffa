/*
 * Live particles fill the first count_ slots of pool_, in no lasting order, and the slots behind
 * them are free. Each Update runs one Simulate step, which ages and moves the live particles first
 * and emits afterwards, so what a step emits first moves in the next one. Play only resets the
 * timers; the first burst leaves in the following step.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"

namespace bd {

namespace {
std::uint32_t nextSeed = 12345u;
}

void ParticleSystem::Start()
{
    // A private generator: particles must not shift the game's seeded random sequence.
    seed_ = (nextSeed += 0x6D2B79F5u);
    EnsurePool(); // sized with the object, not at the first Play in the middle of play
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::EnsurePool()
{
    const size_t wanted = static_cast<size_t>(std::max(maxParticles, 1));
    if (pool_.size() != wanted) {
        pool_.resize(wanted);
        // Shrinking the pool drops the particles past its new end; count_ must not exceed the pool
        // size, as Simulate indexes by it.
        count_ = std::min(count_, static_cast<int>(wanted));
    }
}

void ParticleSystem::Play()
{
    EnsurePool();
    playing_ = true;
    sinceBurst_ = 0.0f;
    sincePlay_ = 0.0f;
    rateCarry_ = 0.0f;
    firstBurstDone_ = false;
}

void ParticleSystem::Stop() { playing_ = false; }

float ParticleSystem::NextUnit()
{
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The upper 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleSystem::Emit(int count)
{
    EnsurePool();
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Quaternion rotation = t.rotation();
    // The clamp keeps the tangent finite and positive; 45 degrees gives a disc of radius 1.
    const float spread = std::tan(std::clamp(coneAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
    for (int i = 0; i < count && count_ < static_cast<int>(pool_.size()); ++i) {
        // A direction in the cone: a random point on a disc at distance 1 along +z.
        const float angle = NextUnit() * 2.0f * Mathf::PI;
        // The square root spreads points evenly over the disc; without it they would crowd around
        // the axis.
        const float radius = std::sqrt(NextUnit()) * spread;
        const Vector3 local = Vector3{std::cos(angle) * radius, std::sin(angle) * radius, 1.0f}.normalized();
        Particle& p = pool_[static_cast<size_t>(count_++)];
        p.position = origin;
        p.velocity = rotation * local * (startSpeed * (0.75f + 0.5f * NextUnit()));
        p.age = 0.0f;
        p.lifetime = startLifetime * (0.7f + 0.6f * NextUnit());
        p.size = startSize * (0.8f + 0.4f * NextUnit());
        p.tint = emitTint;
    }
}

void ParticleSystem::Simulate(float dt)
{
    if (pool_.empty()) {
        return;
    }
    // Age and move; dead particles are replaced by the last live one.
    const Vector3 gravity{0.0f, -9.81f * gravityModifier * dt, 0.0f};
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put, so the particle moved into this slot is aged and moved in this
            // same step.
            p = pool_[static_cast<size_t>(--count_)];
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        if (hasFloor && p.position.y < floorY && p.velocity.y < 0.0f) {
            p.position.y = floorY;
            p.velocity = {p.velocity.x * floorBounce, -p.velocity.y * floorBounce, p.velocity.z * floorBounce};
        }
        ++i;
    }
    if (!playing_) {
        return;
    }
    sincePlay_ += dt;
    if (burstCount > 0) {
        sinceBurst_ += dt;
        if (!firstBurstDone_) {
            firstBurstDone_ = true;
            sinceBurst_ = 0.0f;
            Emit(burstCount);
        } else if (looping && burstInterval > 0.0f && sinceBurst_ >= burstInterval) {
            // Keeping the remainder holds the rhythm: with an interval of 1, a burst at 1.02
            // leaves 0.02 on the clock.
            sinceBurst_ -= burstInterval;
            Emit(burstCount);
        }
    }
    if (rateOverTime > 0.0f) {
        // Fractions carry over between steps: 30 per second at 0.016 s adds 0.48, so the third
        // step reaches 1.44, emits one and keeps 0.44.
        rateCarry_ += rateOverTime * dt;
        const int whole = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(whole);
        Emit(whole);
    }
    // With an interval of 0 or less this ends in the first step, after its burst.
    if (!looping && sincePlay_ >= std::max(burstInterval, 0.0f)) {
        playing_ = false;
    }
}

} // namespace bd
