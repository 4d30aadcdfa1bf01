#pragma once
// Frame time of the current engine. The clock is the stepped one: each Engine::Step(dt) advances scaled
// time by dt * timeScale and unscaled and real time by dt (the windowed program passes the measured
// frame time), so tests are deterministic.
#include <cstdint>
#include <limits>

namespace engine {

struct Clock {
    double time = 0;  // scaled, since start
    double unscaledTime = 0;
    double realtime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;    // frames started so far; the first Step is frame 1
    int targetFrameRate = -1;  // -1: as fast as the platform presents

    // Real seconds until the scaled clock reaches `scaled`: 0 once it has, infinity while time stands still.
    double RealSecondsUntil(double scaled) const {
        if (scaled <= time) return 0;
        return timeScale > 0 ? (scaled - time) / timeScale : std::numeric_limits<double>::infinity();
    }
};

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double realtimeAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
