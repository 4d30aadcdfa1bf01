#pragma once
// Keys players expect on the desktop: the arrows and W/A/S/D swipe through the swipe detector (the
// same guards and hint-mode behaviour as a drag), H presses the hint button, R the reset button,
// Z, Ctrl+Z or Backspace the undo button, L the level select button, and Escape opens or closes the
// settings menu. While the level select is open the keys are its own. Keys wait while an
// advertisement covers the game.
#include <optional>

#include "board/level/Direction.h"
#include "engine/Component.h"

class MiniGame;

// The swipe of an arrow or W/A/S/D key pressed this frame (the first one when several are).
std::optional<Direction> SwipeKeyPressed();

class PlayKeyboard : public engine::Component {
  public:
    void Update() override;

  private:
    MiniGame* Game() const;
};
