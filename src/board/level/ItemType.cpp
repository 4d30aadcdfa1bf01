/*
 * Maps piece kinds to the names stored in level files and back, using the enum value as the index
 * into one name table.
 */
#include "board/level/ItemType.h"

#include <array>

namespace {

// The order must follow the enum values: index 4, "SingleWall", is cast straight to ItemType 4
// when a name is parsed.
constexpr std::array<std::string_view, 6> kNames = {"Floor", "RedBall",    "BlueBall",
                                                    "Wall",  "SingleWall", "MutualWall"};

}  // namespace

std::string_view ItemTypeName(ItemType type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value >= static_cast<int>(kNames.size())) return {};
    return kNames[value];
}

std::optional<ItemType> ParseItemType(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<ItemType>(i);
    }
    return std::nullopt;
}

bool IsMovable(ItemType type) {
    return type == ItemType::RedBall || type == ItemType::BlueBall || type == ItemType::SingleWall ||
           type == ItemType::MutualWall;
}
