#pragma once
// Values over a normalised time (0..1): colour gradients and number curves, linear between keys.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Gradient {
  public:
    struct Key {
        float time;
        Color color;
    };
    Gradient() = default;
    Gradient(std::vector<Key> keys);
    static Gradient Constant(Color c) { return Gradient({{0, c}}); }
    static Gradient Between(Color from, Color to) { return Gradient({{0, from}, {1, to}}); }

    // White when there are no keys; held constant before the first and after the last key.
    Color Evaluate(float t) const;

  private:
    std::vector<Key> keys_;
};

class Curve {
  public:
    struct Key {
        float time;
        float value;
    };
    Curve() = default;
    Curve(std::vector<Key> keys);
    static Curve Constant(float v) { return Curve({{0, v}}); }
    static Curve Linear(float from, float to) { return Curve({{0, from}, {1, to}}); }

    // 1 when there are no keys.
    float Evaluate(float t) const;

  private:
    std::vector<Key> keys_;
};

// A small deterministic generator, so effects look the same on every run.
class Random {
  public:
    explicit Random(uint32_t seed = 1) : state_(seed ? seed : 1) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() >> 8) / 16777216.0f; }

  private:
    uint32_t state_;
};

}  // namespace engine
