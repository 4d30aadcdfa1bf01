/*
 * Drives the engine one browser frame at a time: RunFrame steps it and records whether the canvas
 * picture changed, and FrameDue uses that to decide if the next browser frame is worth a step.
 */
#include "platform/web/WebBackend.h"

#include <algorithm>

#include "engine/Screen.h"
#include "engine/world/FrameRenderer.h"

namespace engine {

WebBackend::WebBackend(Engine& engine, WebCanvas& canvas) : EngineInput(engine), canvas_(canvas) {
    Screen::SetResolution(canvas.Width(), canvas.Height());
    engine_.SetBackend(this);
}

WebBackend::~WebBackend() {
    engine_.SetBackend(nullptr);
}

void WebBackend::PollEvents(Engine&) {
    canvas_.PollEvents(*this);
}

bool WebBackend::RunFrame(FrameRenderer& frames, float dt) {
    if (engine_.isPaused()) {
        // Events are still taken while paused, or the one saying the page is visible again would
        // never arrive.
        canvas_.PollEvents(*this);
    } else {
        engine_.Step(dt);
        pictureChanged_ = canvas_.Present(frames.Picture());
    }
    return !engine_.quitRequested();
}

bool WebBackend::FrameDue(double secondsSinceStep, double otherWork) const {
    if (engine_.isPaused() || pictureChanged_ || canvas_.HasPendingEvents()) return true;
    // The nearest deadline wins: engine work in 0.5 s and other work in 0.2 s make the step due
    // after 0.2 s, or sooner if kIdleCheckSeconds is shorter.
    return secondsSinceStep >= std::min({engine_.SecondsUntilWork(), otherWork, kIdleCheckSeconds});
}

}  // namespace engine
