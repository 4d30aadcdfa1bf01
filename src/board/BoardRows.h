#pragma once
// The board as text, one string per row from the top row down: '.' floor, '#' fixed wall, 'R' / 'B'
// the balls, 's' a single wall, 'm' a linked wall. Empty when the board holds no valid layout.
#include <string>
#include <vector>

class GameCore;

std::vector<std::string> DrawBoardRows(const GameCore& core);
