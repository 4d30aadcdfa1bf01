/*
 * Gives static access to the current engine's clock. Reads go through clock(), which is const, so
 * the two setters reach clock_ directly.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

namespace engine {

namespace {
const Clock& clock() {
    return Engine::Current().clock();
}
}  // namespace

float Time::deltaTime() {
    return clock().deltaTime;
}
float Time::unscaledDeltaTime() {
    return clock().unscaledDeltaTime;
}
// The clock adds up in double and is narrowed here: at 131072 s neighbouring floats are 1/64 s
// apart, so long runs need timeAsDouble() for fine differences.
float Time::time() {
    return static_cast<float>(clock().time);
}
float Time::unscaledTime() {
    return static_cast<float>(clock().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(clock().realtime);
}
double Time::timeAsDouble() {
    return clock().time;
}
double Time::realtimeAsDouble() {
    return clock().realtime;
}
float Time::timeScale() {
    return clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    Engine::Current().clock_.timeScale = scale;
}
int Time::frameCount() {
    return static_cast<int>(clock().frameCount);
}
int Time::targetFrameRate() {
    return clock().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    Engine::Current().clock_.targetFrameRate = framesPerSecond;
}

}  // namespace engine
