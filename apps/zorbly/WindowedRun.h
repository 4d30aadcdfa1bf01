#pragma once
// The windowed program: the game window and the sound output, and the session's frames run at the
// target rate until the game quits.
#include <memory>
#include <string>

#include "platform/SdlBackend.h"
#include "platform/SdlWindow.h"

class GameSession;

// The game window, or none with `error` set to one line that also says how to play without one.
std::unique_ptr<engine::SdlWindow> OpenGameWindow(std::string& error);

class WindowedRun {
  public:
    // Connects the window to the session's engine, opens the sound output and installs the controller's
    // rumble as the game's vibration.
    WindowedRun(GameSession& session, engine::SdlWindow& window);
    // Frames until the game quits or the replay ends; the exit code.
    int Run();

  private:
    GameSession& session_;
    engine::SdlBackend backend_;
};
