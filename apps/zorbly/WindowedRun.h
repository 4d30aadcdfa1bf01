#pragma once
// The windowed program: the game window and the sound output, and the session's frames run at the
// target rate until the game quits.
#include <memory>
#include <string>

namespace engine {
class SdlWindow;
}
class GameSession;

// The game window, or none with `error` set to one line that also says how to play without one.
std::unique_ptr<engine::SdlWindow> OpenGameWindow(std::string& error);

// The exit code; `error` is set to one line when the first scene is missing.
int RunWindowed(GameSession& session, engine::SdlWindow& window, const std::string& firstScene,
                std::string& error);
