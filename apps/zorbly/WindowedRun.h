#pragma once
// The windowed program: opens the window and the sound output, then runs the session's frames at
// the target rate until the game quits.
#include <string>

class GameSession;

// The exit code; `error` is set to one line when the window cannot be opened or the scene is missing.
int RunWindowed(GameSession& session, const std::string& firstScene, std::string& error);
