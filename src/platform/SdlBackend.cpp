/*
 * Runs the game loop between the engine and an SDL window. Each pass of Run steps the engine,
 * follows a fullscreen change, presents the picture and then waits. Present's result, kept in
 * pictureChanged_, decides whether that wait paces the next frame or idles until something
 * happens. The constructor registers this object with the engine and the destructor takes it out
 * again, so engine and window must outlive it.
 */
#include "platform/SdlBackend.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/world/FrameRenderer.h"

namespace engine {

SdlBackend::SdlBackend(Engine& engine, SdlWindow& window) : EngineInput(engine), window_(window) {
    Screen::SetResolution(window.View().w, window.View().h);
    engine_.SetBackend(this);
}

SdlBackend::~SdlBackend() {
    engine_.SetBackend(nullptr);
}

void SdlBackend::PollEvents(Engine& engine) {
    window_.PollEvents(*this);
}

void SdlBackend::Run(FrameRenderer& frames) {
    float dt = 1.0f / 60;
    while (RunFrame(frames, dt)) dt = WaitForNextFrame(std::numeric_limits<double>::infinity());
}

void SdlBackend::FollowFullScreen() {
    const bool wanted = Screen::fullScreen();
    if (wanted == window_.IsFullscreen()) return;
    window_.SetFullscreen(wanted);
    Log::Info(wanted ? "fullscreen on" : "fullscreen off");
    // SetFullscreen refreshes the view without telling a sink, and a later size event would find
    // it unchanged, so the new size is passed on here.
    OnViewResized(window_.View().w, window_.View().h);
}

bool SdlBackend::RunFrame(FrameRenderer& frames, float dt) {
    if (engine_.isPaused()) {
        window_.PollEvents(*this);
        // Without this, a change shown just before pausing would keep the loop at full frame rate.
        pictureChanged_ = false;
    } else {
        engine_.Step(dt);
        // In the frame that asked for it, so a loop that idles after it shows the new mode.
        FollowFullScreen();
        pictureChanged_ = window_.Present(frames.Picture(), &frames.Changes());
    }
    return !engine_.quitRequested();
}

float SdlBackend::WaitForNextFrame(double otherWork) {
    const int rate = Time::targetFrameRate();
    pacer_.SetFrameRate(rate > 0 ? rate : 60);
    const double work = engine_.isPaused() ? otherWork : std::min(engine_.SecondsUntilWork(), otherWork);
    if (pictureChanged_ || work <= 0) return pacer_.WaitForNextFrame();
    // The cap also keeps the infinite wait passed by Run out of the duration conversion in
    // IdleFor.
    IdleFor(std::min(work, kIdleCheckSeconds));
    return pacer_.Resume();
}

void SdlBackend::IdleFor(double seconds) {
    using Clock = std::chrono::steady_clock;
    AudioSystem& audio = AudioSystem::Current();
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
        const double left = std::chrono::duration<double>(end - Clock::now()).count();
        if (left <= 0) return;
        const double refill = audio.SecondsUntilRefill();
        // The event stays queued for the next poll. The lower bound stops an overdue refill from
        // turning the loop into a spin.
        if (window_.WaitForEvents(std::min(left, std::max(refill, kShortestWaitSeconds)))) return;
        if (refill <= left) audio.Refill();
    }
}

}  // namespace engine
