/*
 * Converts swipe directions to and from their letters and stored numbers, and into row and column
 * steps. Both parsers search kAllDirections and compare with the forward conversion, so a
 * direction absent from that array parses to none.
 */
#include "board/level/Direction.h"

char DirectionLetter(Direction direction) {
    switch (direction) {
        case Direction::Up:
            return 'U';
        case Direction::Down:
            return 'D';
        case Direction::Left:
            return 'L';
        case Direction::Right:
            return 'R';
    }
    return '?';
}

std::optional<Direction> ParseDirectionLetter(char letter) {
    for (Direction direction : kAllDirections) {
        if (DirectionLetter(direction) == letter) return direction;
    }
    return std::nullopt;
}

std::optional<Direction> DirectionFromValue(int value) {
    for (Direction direction : kAllDirections) {
        if (static_cast<int>(direction) == value) return direction;
    }
    return std::nullopt;
}

// Up raises the row index: from row 2, Up leads to row 3 and Down to row 1.
int RowStep(Direction direction) {
    if (direction == Direction::Up) return 1;
    if (direction == Direction::Down) return -1;
    return 0;
}

int ColumnStep(Direction direction) {
    if (direction == Direction::Right) return 1;
    if (direction == Direction::Left) return -1;
    return 0;
}
