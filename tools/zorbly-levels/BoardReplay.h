#pragma once
// A level played on the real board: a headless engine with the game's board templates, one GameCore,
// every swipe made through GameCore::Move and frames stepped until the move has ended.
// One per process (the engine is).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/level/Direction.h"
#include "board/level/LevelData.h"

class GameCore;
class Timer;
namespace engine {
class Engine;
}

class BoardReplay {
  public:
    struct MoveOutcome {
        bool Moved = false;   // the board's end-of-move argument
        bool Solved = false;  // the board raised its finish event after this move
    };

    BoardReplay();
    ~BoardReplay();
    BoardReplay(const BoardReplay&) = delete;
    BoardReplay& operator=(const BoardReplay&) = delete;

    // Empties the board and builds `level` on it. The level must have passed SlideModel::FromLevel
    // (size and cells inside the board); an error text otherwise, or when the board refused it.
    std::string Load(const LevelData& level);

    // One swipe; none when the move did not end within a generous number of frames.
    std::optional<MoveOutcome> Swipe(Direction direction);

    // Plays `moves` from the loaded layout; an empty text when the board ends solved, else what went wrong.
    std::string ReplayToSolved(const std::vector<Direction>& moves);

    const GameCore& Board() const { return *core_; }

    // The board as rows from the top row down: '.' floor, '#' fixed wall, 'R' / 'B' balls,
    // 's' single wall, 'm' linked wall.
    std::vector<std::string> Draw() const;

  private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<GameCore> core_;
    std::optional<bool> endedMoved_;  // set by the end-of-move event of the swipe being played
    bool finished_ = false;
};
