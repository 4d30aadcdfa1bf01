#pragma once
// What a game window reports, handed to the engine: input to the UI event system, focus, pause while
// minimised, the screen size and quit requests; each asks the engine for a frame. The desktop and the
// browser windows share it.
#include "engine/Engine.h"
#include "platform/WindowEventSink.h"

namespace engine {

class EngineInput : public WindowEventSink {
  public:
    explicit EngineInput(Engine& engine) : engine_(engine) {}

    void OnPointer(const PointerInput& input) override;
    void OnKey(const KeyInput& input) override;
    void OnText(const std::string& utf8) override;
    void OnFocus(bool focused) override;
    void OnMinimise(bool minimised) override;
    void OnViewResized(int width, int height) override;
    void OnRepaint() override;
    void OnQuit() override;

  protected:
    Engine& engine_;
};

}  // namespace engine
