#pragma once

#include <optional>
#include <string>

#include "Arguments.h"
#include "board/level/LevelData.h"

// Exit codes: 0 done, 1 the asked result does not exist (no solution, no level, a check failed),
// 2 bad arguments or unreadable input.
inline constexpr int kExitNotFound = 1;
inline constexpr int kExitBadInput = 2;

// Prints "zorbly-levels: <message>" on stderr and returns `code`.
int Fail(const std::string& message, int code = kExitBadInput);

// One ball of each colour and one piece per cell; otherwise prints each problem and returns false.
bool PiecesSound(const LevelData& level, const std::string& file);

// The level in `file`, read whole, with one ball of each colour, one piece per cell and every cell on
// the board; none after printing why.
std::optional<LevelData> ReadBoardLevel(const std::string& file);

// zorbly-levels solve FILE [--max-moves N] [--max-states N]
int RunSolve(Arguments& arguments);

// zorbly-levels generate --count N --seed S [--out DIR] [--first K] [--size RxC] [--min-moves A]
//   [--max-moves B] [--walls A-B] [--single A-B] [--linked A-B] [--group-size A-B] [--any-walls]
int RunGenerate(Arguments& arguments);

// zorbly-levels check DIR [--shortest]: every level file is sound and its Order solves it, on the
// fast model and replayed on the real board (with --shortest: is a shortest solution); exit 1 on any
// problem, each printed with file and element.
int RunCheck(Arguments& arguments);

// zorbly-levels sketch SKETCH OUT: a level drawn as text rows becomes a level file with its
// shortest solution as Order.
int RunSketch(Arguments& arguments);

// zorbly-levels play FILE --moves LIST [--json]: the swipes of LIST (U, D, L, R, comma-separated) made
// on the real board; the board after every move as rows, or one JSON object per move.
int RunPlay(Arguments& arguments);
