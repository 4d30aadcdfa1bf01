#include "platform/EngineInput.h"

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

void EngineInput::OnPointer(const PointerInput& input) {
    UiEventSystem::Current().QueuePointer(input);
}
void EngineInput::OnKey(const KeyInput& input) {
    UiEventSystem::Current().QueueKey(input);
}
void EngineInput::OnText(const std::string& utf8) {
    UiEventSystem::Current().QueueText(utf8);
}
void EngineInput::OnFocus(bool focused) {
    engine_.SetFocus(focused);
}
void EngineInput::OnMinimise(bool minimised) {
    engine_.SetPaused(minimised);
}
void EngineInput::OnViewResized(int width, int height) {
    if (width == Screen::width() && height == Screen::height()) return;
    Screen::SetResolution(width, height);
    Log::Info("game view " + std::to_string(width) + " x " + std::to_string(height));
}
void EngineInput::OnQuit() {
    engine_.RequestQuit();
}

}  // namespace engine
