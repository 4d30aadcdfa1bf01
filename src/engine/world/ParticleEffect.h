#pragma once
// A particle effect: emits camera-facing sprites over its duration (continuously and in bursts),
// moves them under gravity and drag, fades their colour and size over their life, and can leave a
// trail behind each particle. The material's main texture is the particle picture.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/world/Curves.h"
#include "engine/world/Renderer.h"

namespace engine {

enum class EmitterShape { Point, Circle, Sphere, Cone };
enum class SimulationSpace { Local, World };

struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

class ParticleEffect : public Cloneable<ParticleEffect, Renderer> {
  public:
    struct Burst {
        float time;  // seconds into the cycle
        int count;
    };

    // Playback.
    float duration = 1;  // one emission cycle, seconds
    bool loop = false;
    bool playOnAwake = true;
    float startDelay = 0;
    uint32_t randomSeed = 1;

    // Each new particle.
    FloatRange startLifetime{1};
    FloatRange startSpeed{1};
    FloatRange startSize{0.2f};
    FloatRange startRotation{0};  // degrees, about the view direction
    FloatRange angularVelocity{0};
    Color startColor = Color::White();
    std::vector<Color> startColors;  // when set, each particle takes one of these at random
    int maxParticles = 200;

    // Emission and shape (shapes emit along the object's local +Y).
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    EmitterShape shape = EmitterShape::Point;
    float shapeRadius = 0;
    float coneAngle = 25;  // degrees from the axis

    // Motion, in world units.
    Vec3 gravity{0, 0, 0};
    float drag = 0;  // fraction of speed lost per second
    SimulationSpace simulationSpace = SimulationSpace::World;

    // Over each particle's life (0 = born, 1 = dies); multiplied with the start values.
    Gradient colorOverLifetime = Gradient::Constant(Color::White());
    Curve sizeOverLifetime = Curve::Constant(1);

    // Trails behind particles.
    bool trails = false;
    float trailTime = 0.3f;
    float trailWidth = 1;                     // times the particle's size
    std::shared_ptr<Material> trailMaterial;  // the particle material when none

    void Play();
    // Stops emitting; live particles play out unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // From Play until the last particle has died after emission ended.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // World position of a live particle, oldest first.
    Vec3 ParticlePosition(int index) const { return WorldPosition(particles_.at(index)); }
    // Seconds since Play, counting the start delay.
    float time() const { return time_; }

    // Advances the effect by dt seconds (Update does it with the frame time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void Render(RenderContext& context) override;
    Bounds WorldBounds() const override;

  private:
    struct Particle {
        Vec3 position, velocity;
        float age, lifetime, size, rotation, spin;
        Color color;
        std::deque<std::pair<Vec3, float>> trail;  // world positions with their age, newest first
    };

    void Emit(int count);
    void EmitOne();
    void Advance(Particle& p, float dt);
    Vec3 WorldPosition(const Particle& p) const;
    int DueEmissions(float from, float to);

    std::vector<Particle> particles_;
    Random random_;
    float time_ = 0;
    float emissionDebt_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
