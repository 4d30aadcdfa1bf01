#pragma once

#include <optional>
#include <string_view>

// The kind of a board piece. The values are fixed; level files store the name.
enum class ItemType : int {
    Floor = 0,
    RedBall = 1,
    BlueBall = 2,
    Wall = 3,
    SingleWall = 4,
    MutualWall = 5,
};

// "RedBall", "Wall", ...; the empty string for a value outside 0 to 5.
std::string_view ItemTypeName(ItemType type);

// The kind whose name is exactly `name` (case-sensitive), or none.
std::optional<ItemType> ParseItemType(std::string_view name);

// True for the kinds that slide: both balls, single walls and linked walls.
bool IsMovable(ItemType type);
