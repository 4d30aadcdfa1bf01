#include "platform/web/WebBackend.h"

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
        canvas_.PollEvents(*this);
    } else {
        engine_.Step(dt);
        canvas_.Present(frames.Picture());
    }
    return !engine_.quitRequested();
}

}  // namespace engine
