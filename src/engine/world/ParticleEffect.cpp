/*
 * Runs a particle effect from emission to drawing. Update feeds the frame time to Simulate, which
 * first moves and ages the live particles, then drops the dead, and only then adds the new ones
 * that DueEmissions counts for that stretch of the clock. Two flags steer it: emitting_ says
 * whether new particles may appear, while playing_ stays set until the last one has died. Play
 * reseeds the generator, so the order of random draws in EmitOne decides how a given seed looks.
 * Render only reads the particles and turns each into an optional ribbon and a camera-facing quad.
 */
#include "engine/world/ParticleEffect.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/world/Rasterizer.h"
#include "engine/world/Ribbon.h"

namespace engine {

namespace {

// A range with equal ends returns without drawing a number, so turning a fixed value into a real
// range shifts every later draw of the same seed.
float Pick(Random& random, FloatRange range) {
    return range.min == range.max ? range.min : random.Range(range.min, range.max);
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void ParticleEffect::Awake() {
    if (playOnAwake) Play();
}

void ParticleEffect::Update() {
    Simulate(Time::deltaTime());
    if (playing_) Engine::Current().RequestFrame();  // slow particles may not change a frame's pixels
}

// Does nothing while still emitting. After Stop it restarts the clock and the seed, but particles
// still alive from the earlier run stay.
void ParticleEffect::Play() {
    if (emitting_) return;
    random_ = Random(randomSeed);
    time_ = 0;
    emissionDebt_ = 0;
    playing_ = emitting_ = true;
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
    // With live particles left the effect keeps simulating, so they can play out; otherwise it
    // ends here.
    playing_ = !particles_.empty();
}

void ParticleEffect::Clear() {
    particles_.clear();
    // While emission is on, clearing only empties the list and the effect plays on.
    if (!emitting_) playing_ = false;
}

void ParticleEffect::Simulate(float dt) {
    if (!playing_ || dt < 0) return;
    for (Particle& p : particles_) Advance(p, dt);
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) {
        // Playback time with the start delay taken off, so it is negative during the delay. This
        // step's end is the next step's start, so no burst is missed or counted twice.
        float from = time_ - startDelay, to = time_ + dt - startDelay;
        Emit(DueEmissions(from, to));
        if (!loop && to >= duration) emitting_ = false;
    }
    time_ += dt;
    if (!emitting_ && particles_.empty()) playing_ = false;
}

// Emissions whose time falls in [from, to) of the playback clock: the steady rate and the bursts
// (which repeat every cycle when looping).
int ParticleEffect::DueEmissions(float from, float to) {
    if (to <= 0) return 0;
    from = std::max(from, 0.0f);
    if (!loop) to = std::min(to, duration);
    emissionDebt_ += rateOverTime * std::max(0.0f, to - from);
    // The fraction is carried over: at a rate of 10 and steps of 0.016 s the debt grows by 0.16,
    // so the seventh step reaches 1.12, emits one and keeps 0.12.
    int count = static_cast<int>(emissionDebt_);
    emissionDebt_ -= count;
    for (const Burst& burst : bursts) {
        if (!loop) {
            if (burst.time >= from && burst.time < to) count += burst.count;
            continue;
        }
        if (duration <= 0) continue;
        // Starts at the first repeat not before `from`. With duration 1, a burst at 0.25 and the
        // window [1.2, 1.3), ceil(0.95) is 1, so `at` is 1.25 and the burst counts once.
        for (float at = burst.time + std::ceil((from - burst.time) / duration) * duration; at < to;
             at += duration) {
            if (at >= from) count += burst.count;
        }
    }
    return count;
}

void ParticleEffect::Emit(int count) {
    // Particles over the limit are dropped, not postponed, since DueEmissions has already taken
    // them off the debt.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleEffect::EmitOne() {
    Particle p{};
    Vec3 direction{0, 1, 0}, offset{};
    switch (shape) {
        case EmitterShape::Point:
            break;
        case EmitterShape::Circle: {
            // The square root spreads points evenly over the disc; a plain random radius would
            // crowd them at the centre.
            float a = random_.Range(0, 2 * kPi), r = shapeRadius * std::sqrt(random_.Range(0, 1));
            offset = {std::cos(a) * r, 0, std::sin(a) * r};
            // A zero radius gives no outward direction, so the particle keeps +Y.
            direction = offset.Length() > 0 ? offset.Normalized() : direction;
            break;
        }
        case EmitterShape::Sphere: {
            Vec3 d{random_.Range(-1, 1), random_.Range(-1, 1), random_.Range(-1, 1)};
            direction = d.Length() > 0 ? d.Normalized() : direction;
            offset = direction * (shapeRadius * random_.Range(0, 1));
            break;
        }
        case EmitterShape::Cone: {
            float spread = coneAngle * kDeg2Rad * std::sqrt(random_.Range(0, 1)),
                  around = random_.Range(0, 2 * kPi);
            direction = {std::sin(spread) * std::cos(around), std::cos(spread),
                         std::sin(spread) * std::sin(around)};
            float a = random_.Range(0, 2 * kPi), r = shapeRadius * std::sqrt(random_.Range(0, 1));
            offset = {std::cos(a) * r, 0, std::sin(a) * r};
            break;
        }
    }
    Vec3 velocity = direction * Pick(random_, startSpeed);
    // In world space the transform is applied once, at birth, so moving the object later leaves
    // the particle alone. Local particles follow it through WorldPosition.
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(offset);
        p.velocity = transform().TransformDirection(velocity);
    } else {
        p.position = offset;
        p.velocity = velocity;
    }
    // Render divides by the lifetime, so it must stay above zero.
    p.lifetime = std::max(1e-4f, Pick(random_, startLifetime));
    p.size = Pick(random_, startSize);
    p.rotation = Pick(random_, startRotation);
    p.spin = Pick(random_, angularVelocity);
    p.color = startColors.empty() ? startColor : startColors[random_.Next() % startColors.size()];
    particles_.push_back(std::move(p));
}

void ParticleEffect::Advance(Particle& p, float dt) {
    Vec3 g =
        simulationSpace == SimulationSpace::World ? gravity : transform().InverseTransformDirection(gravity);
    p.velocity += g * dt;
    // The clamp stops a long step from reversing the motion: drag 2 over 0.1 s keeps 0.8 of the
    // speed, over 0.5 s or more none.
    if (drag > 0) p.velocity = p.velocity * std::max(0.0f, 1 - drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    p.age += dt;
    if (!trails) return;
    for (auto& point : p.trail) point.second += dt;
    while (!p.trail.empty() && p.trail.back().second > trailTime) p.trail.pop_back();
    // Newest at the front, so expired points can be popped from the back. Points are stored in
    // world space even for local simulation.
    p.trail.push_front({WorldPosition(p), 0});
}

Vec3 ParticleEffect::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

void ParticleEffect::Render(RenderContext& context) {
    if (!sharedMaterial) return;
    const Material& trailLook = trailMaterial ? *trailMaterial : *sharedMaterial;
    for (const Particle& p : particles_) {
        float life = p.age / p.lifetime;
        Color color = Multiply(p.color, colorOverLifetime.Evaluate(life));
        float size = p.size * sizeOverLifetime.Evaluate(life);
        Vec3 centre = WorldPosition(p);
        // A ribbon needs two points, so a particle has no trail until its second step.
        if (trails && trailTime > 0 && p.trail.size() > 1) {
            std::vector<RibbonPoint> ribbon;
            for (const auto& [position, age] : p.trail)
                ribbon.push_back({position, std::min(1.0f, age / trailTime)});
            DrawRibbon(context, ribbon, Curve::Linear(size * trailWidth, 0),
                       Gradient::Between(color, Color::Clear()), Color::White(), trailLook);
        }
        if (size <= 0 || color.a <= 0) continue;
        float r = p.rotation * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        // Turns the camera axes by the particle's rotation, each scaled to half the size; at 90
        // degrees `right` becomes cameraUp and `up` becomes minus cameraRight.
        Vec3 right = (context.cameraRight * c + context.cameraUp * s) * (size * 0.5f);
        Vec3 up = (context.cameraUp * c - context.cameraRight * s) * (size * 0.5f);
        context.raster.DrawQuad(
            {centre - right - up, centre + right - up, centre + right + up, centre - right + up},
            {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}, *sharedMaterial, color, QuadFit::TurnInSteps);
    }
}

Bounds ParticleEffect::WorldBounds() const {
    // Begins at the object's position, so that point is included even with no particles.
    Bounds box{transform().position(), {}};
    for (const Particle& p : particles_) box = box.Encapsulate({WorldPosition(p), {p.size, p.size, p.size}});
    return box;
}

}  // namespace engine
