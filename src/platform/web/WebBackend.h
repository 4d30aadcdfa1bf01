#pragma once
// Connects the page's canvas to the engine, as the desktop backend does its window: canvas events
// become engine input and finished frames are shown. The page calls one frame at a time.
#include "engine/Engine.h"
#include "platform/EngineInput.h"
#include "platform/web/WebCanvas.h"

namespace engine {

class FrameRenderer;

class WebBackend : public Backend, private EngineInput {
  public:
    // Sets the screen to the canvas size and attaches itself to the engine.
    WebBackend(Engine& engine, WebCanvas& canvas);
    ~WebBackend() override;

    void PollEvents(Engine& engine) override;
    // One frame: stepped and shown, or only events while the page is hidden. False once the game
    // asked to quit.
    bool RunFrame(FrameRenderer& frames, float dt);
    // Whether the browser's frame, `secondsSinceStep` after the last step, steps the game: at once
    // while the picture changes, input waits or the engine's work (or the caller's, `otherWork` seconds
    // after the last step) is due; a still game steps only every kIdleCheckSeconds.
    bool FrameDue(double secondsSinceStep, double otherWork) const;

  private:
    WebCanvas& canvas_;
    bool pictureChanged_ = true;
};

}  // namespace engine
