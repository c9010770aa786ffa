#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace bd {

// One live particle, in world space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    Color tint = Color::white(); // times the colour over its lifetime
};

// Emits small camera-facing quads from its object's position, in a cone around its +z:
// a steady rate and/or bursts every `burstInterval` seconds while playing. Particles
// fly with their speed, fall with gravity, fade from startColor to endColor and die
// at the end of their lifetime. The pool holds `maxParticles` and is sized when play
// starts; simulating a frame allocates nothing. Updated with the scaled frame time.
class ParticleSystem final : public Renderer {
public:
    ParticleSystem() : Renderer(RendererKind::Particles) {}

    int maxParticles = 200;
    float startLifetime = 1.5f;
    float startSpeed = 2.0f;
    float startSize = 0.12f;
    float sizeOverLifetime = 0.4f; // end size as a share of the start size
    Color startColor = Color::white();
    Color endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    float gravityModifier = 0.5f;  // times 9.81 m/s^2 downwards
    float coneAngle = 25.0f;       // degrees around +z
    float rateOverTime = 0.0f;     // particles per second
    int burstCount = 30;           // per burst; 0 for none
    float burstInterval = 1.0f;    // seconds between bursts
    bool looping = true;           // false: one burst (and rateOverTime for one interval)
    bool playOnAwake = true;
    bool additive = false;         // glowing sparks instead of alpha-blended puffs
    Color emitTint = Color::white(); // given to each particle emitted from now on
    // A level plane particles land on (cut hair on a cape, drops on a face): falling
    // through floorY they bounce back with floorBounce of their speed, sideways slowed.
    bool hasFloor = false;
    float floorY = 0.0f;
    float floorBounce = 0.0f;

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear() { count_ = 0; }
    // Emits `count` particles now (as many as fit).
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || count_ > 0; }
    int particleCount() const { return count_; }
    const Particle* particles() const { return pool_.data(); }
    // Capacity of the pool as allocated (maxParticles at the last Play).
    int capacity() const { return static_cast<int>(pool_.size()); }

    // One step of the simulation; the engine calls it through Update.
    void Simulate(float deltaTime);

    void Start() override;
    void Update() override;

private:
    float NextUnit();
    void EnsurePool();

    std::vector<Particle> pool_;
    int count_ = 0;
    bool playing_ = false;
    float sinceBurst_ = 0.0f;
    float sincePlay_ = 0.0f;
    float rateCarry_ = 0.0f;
    bool firstBurstDone_ = false;
    std::uint32_t seed_ = 0x9E3779B9u;
};

} // namespace bd
