#pragma once
// Connects the game window to the engine: window events become UI input, focus, pause (while
// minimised), screen size and quit requests; finished frames are presented at the target rate.
#include "engine/Engine.h"
#include "platform/FramePacer.h"
#include "platform/SdlWindow.h"

namespace engine {

class FrameRenderer;

class SdlBackend : public Backend, private WindowEventSink {
  public:
    // Sets the screen to the window's view and attaches itself to the engine.
    SdlBackend(Engine& engine, SdlWindow& window);
    ~SdlBackend() override;

    void PollEvents(Engine& engine) override;

    // Steps, draws and presents frames until the game asks to quit. Minimised, the game is paused:
    // it keeps handling events but steps no frames.
    void Run(FrameRenderer& frames);
    // One frame of Run: false once the game asked to quit.
    bool RunFrame(FrameRenderer& frames, float dt);

  private:
    // Switches the window when the game asked for the other mode.
    void FollowFullScreen();
    void OnPointer(const PointerInput& input) override;
    void OnKey(const KeyInput& input) override;
    void OnText(const std::string& utf8) override;
    void OnFocus(bool focused) override;
    void OnMinimise(bool minimised) override;
    void OnViewResized(int width, int height) override;
    void OnQuit() override;

    Engine& engine_;
    SdlWindow& window_;
    FramePacer pacer_;
};

}  // namespace engine
