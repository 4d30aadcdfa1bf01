#pragma once

#include <array>
#include <optional>

// A swipe direction. The values are fixed: level files store them as the hint order.
// Down and Up change the row index, Left and Right the column index.
enum class Direction : int {
    Down = 2,
    Left = 4,
    Right = 6,
    Up = 8,
};

inline constexpr std::array<Direction, 4> kAllDirections = {Direction::Up, Direction::Down, Direction::Left,
                                                            Direction::Right};

// 'U', 'D', 'L' or 'R'; '?' for any other value.
char DirectionLetter(Direction direction);

// The direction of a letter U, D, L or R (upper case), or none.
std::optional<Direction> ParseDirectionLetter(char letter);

// The direction whose stored value is `value` (2, 4, 6 or 8), or none.
std::optional<Direction> DirectionFromValue(int value);

// Row and column step of one cell in `direction`; (0, 0) for any other value.
int RowStep(Direction direction);
int ColumnStep(Direction direction);
