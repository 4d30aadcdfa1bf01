#pragma once
// Connects the game window to the engine: window events become UI input, focus, pause (while
// minimised), screen size and quit requests; finished frames are presented at the target rate while
// anything moves. When nothing does, the loop waits for events until the next scheduled work.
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
    // Waits until the next frame is due and returns the seconds since the last one. Right away at the
    // target rate while the game has work every frame (the last frame changed the picture, the engine
    // wants the next one, or `otherWork` is 0); otherwise until an event arrives, the engine's next
    // scheduled work or `otherWork` seconds, at most kIdleCheckSeconds.
    float WaitForNextFrame(double otherWork);

  private:
    // Switches the window when the game asked for the other mode.
    void FollowFullScreen();
    // Waits for an event at most `seconds`, topping the sound up meanwhile so music plays on.
    void IdleFor(double seconds);
    static constexpr double kShortestWaitSeconds = 0.001;
    SdlWindow& window_;
    FramePacer pacer_;
    bool pictureChanged_ = true;
};

}  // namespace engine
