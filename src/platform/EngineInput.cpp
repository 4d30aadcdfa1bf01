/*
 * Passes window events on to the UI event queue, the screen or the engine. Pointer, key and text
 * input is only queued here, and the frame requested right after gives the engine a chance to run.
 * Quitting makes its own request instead of asking for a frame.
 */
#include "platform/EngineInput.h"

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

void EngineInput::OnPointer(const PointerInput& input) {
    UiEventSystem::Current().QueuePointer(input);
    engine_.RequestFrame();
}
void EngineInput::OnKey(const KeyInput& input) {
    UiEventSystem::Current().QueueKey(input);
    engine_.RequestFrame();
}
void EngineInput::OnText(const std::string& utf8) {
    UiEventSystem::Current().QueueText(utf8);
    engine_.RequestFrame();
}
void EngineInput::OnFocus(bool focused) {
    engine_.SetFocus(focused);
    engine_.RequestFrame();
}
void EngineInput::OnMinimise(bool minimised) {
    engine_.SetPaused(minimised);
    engine_.RequestFrame();
}
void EngineInput::OnViewResized(int width, int height) {
    // An unchanged size stops here, so repeated reports cause neither a log line nor a frame.
    if (width == Screen::width() && height == Screen::height()) return;
    Screen::SetResolution(width, height);
    Log::Info("game view " + std::to_string(width) + " x " + std::to_string(height));
    engine_.RequestFrame();
}
void EngineInput::OnRepaint() {
    engine_.RequestFrame();
}
void EngineInput::OnQuit() {
    engine_.RequestQuit();
}

}  // namespace engine
