#pragma once
// A headless engine with stand-in board templates (the names and descendants the board relies on),
// a "LevelInfo" display, a move timer, and boards drawn as text:
//   rows top row first; '.' floor, '#' fixed wall, 'R' / 'B' balls, 's' single wall, '1'..'9' linked
//   walls of that tag. Pieces are created row by row from the bottom row up, left to right, which is
//   also their tie-break order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GameCore.h"
#include "board/Timer.h"
#include "engine/Engine.h"
#include "engine/Log.h"

using Drawing = std::vector<std::string>;

class BoardTest : public testing::Test {
  protected:
    BoardTest();
    ~BoardTest() override;

    std::unique_ptr<GameCore> MakeBoard(int line, int column);
    std::unique_ptr<GameCore> MakeBoard(const Drawing& rows);
    // The pieces at their cells, in the letters above; '.' elsewhere.
    static Drawing Draw(const GameCore& core);
    static char Letter(const ItemBase& item);
    void Frames(int count, float dt);

    engine::LogCapture log;
    engine::Engine engine;
    Timer* timer = nullptr;
};
