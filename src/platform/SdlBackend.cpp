#include "platform/SdlBackend.h"

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/world/FrameRenderer.h"

namespace engine {

SdlBackend::SdlBackend(Engine& engine, SdlWindow& window) : engine_(engine), window_(window) {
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
    while (RunFrame(frames, dt)) {
        int rate = Time::targetFrameRate();
        pacer_.SetFrameRate(rate > 0 ? rate : 60);
        dt = pacer_.WaitForNextFrame();
    }
}

void SdlBackend::FollowFullScreen() {
    const bool wanted = Screen::fullScreen();
    if (wanted == window_.IsFullscreen()) return;
    window_.SetFullscreen(wanted);
    Log::Info(wanted ? "fullscreen on" : "fullscreen off");
    OnViewResized(window_.View().w, window_.View().h);
}

bool SdlBackend::RunFrame(FrameRenderer& frames, float dt) {
    FollowFullScreen();
    if (engine_.isPaused()) {
        window_.PollEvents(*this);
    } else {
        engine_.Step(dt);
        window_.Present(frames.ScreenImage().Pixels());
    }
    return !engine_.quitRequested();
}

void SdlBackend::OnPointer(const PointerInput& input) {
    UiEventSystem::Current().QueuePointer(input);
}
void SdlBackend::OnKey(const KeyInput& input) {
    UiEventSystem::Current().QueueKey(input);
}
void SdlBackend::OnText(const std::string& utf8) {
    UiEventSystem::Current().QueueText(utf8);
}
void SdlBackend::OnFocus(bool focused) {
    engine_.SetFocus(focused);
}
void SdlBackend::OnMinimise(bool minimised) {
    engine_.SetPaused(minimised);
}
void SdlBackend::OnViewResized(int width, int height) {
    if (width == Screen::width() && height == Screen::height()) return;
    Screen::SetResolution(width, height);
    Log::Info("game view " + std::to_string(width) + " x " + std::to_string(height));
}
void SdlBackend::OnQuit() {
    engine_.RequestQuit();
}

}  // namespace engine
