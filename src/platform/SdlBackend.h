#pragma once
// Connects the game window to the engine: window events become UI input, focus, pause (while
// minimised), screen size and quit requests; finished frames are presented at the target rate.
#include "engine/Engine.h"
#include "platform/EngineInput.h"
#include "platform/FramePacer.h"
#include "platform/SdlWindow.h"

namespace engine {

class FrameRenderer;

class SdlBackend : public Backend, private EngineInput {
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
    SdlWindow& window_;
    FramePacer pacer_;
};

}  // namespace engine
