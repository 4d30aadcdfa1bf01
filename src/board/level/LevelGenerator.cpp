/*
 * Builds puzzle levels by random search with the solver as judge. Next draws a layout, measures it
 * with Evaluate, then climbs: Changed proposes a small edit on a copy, and the copy replaces the
 * layout when its solution is no shorter and still within the maximum. Survivors may have to pass
 * a wall-by-wall check, then are sorted and solved again for the stored order. The random draws
 * share one engine, so adding, removing or reordering a draw changes the levels a given seed
 * yields.
 */
#include "board/level/LevelGenerator.h"

#include <algorithm>

LevelGenerator::LevelGenerator(const GeneratorOptions& options, std::uint64_t seed)
    : options_(options), random_(seed) {}

// A bound of 1 or less gives 0 without drawing from the engine, so such calls leave the random
// sequence where it was.
int LevelGenerator::Below(int bound) {
    return bound <= 1 ? 0 : static_cast<int>(random_() % bound);
}

// Both ends are included: {3, 8} gives 3 + Below(6), so 3 to 8. A range whose Max lies below its
// Min gives Min.
int LevelGenerator::Within(const CountRange& range) {
    return range.Min + Below(std::max(range.Max - range.Min + 1, 1));
}

namespace {

bool Occupied(const LevelData& level, int row, int column) {
    return std::any_of(level.Pieces.begin(), level.Pieces.end(),
                       [&](const LevelPiece& p) { return p.IndexX == row && p.IndexY == column; });
}

int CountOf(const LevelData& level, ItemType type) {
    return static_cast<int>(std::count_if(level.Pieces.begin(), level.Pieces.end(),
                                          [type](const LevelPiece& p) { return p.Type == type; }));
}

// Each tag is listed once, in order of first appearance, so a random index into the list picks
// groups with equal chance whatever their size.
std::vector<int> GroupTags(const LevelData& level) {
    std::vector<int> tags;
    for (const LevelPiece& piece : level.Pieces) {
        if (piece.Type == ItemType::MutualWall &&
            std::find(tags.begin(), tags.end(), piece.Tag) == tags.end()) {
            tags.push_back(piece.Tag);
        }
    }
    return tags;
}

LevelData Without(const LevelData& level, auto&& dropped) {
    LevelData smaller = level;
    std::erase_if(smaller.Pieces, dropped);
    return smaller;
}

// Balls first, then fixed walls, single walls and linked walls, so files read naturally.
void SortByKind(LevelData& level) {
    // The sort is stable: pieces of equal type and tag keep their order of creation.
    std::stable_sort(level.Pieces.begin(), level.Pieces.end(), [](const LevelPiece& a, const LevelPiece& b) {
        return a.Type == b.Type ? a.Tag < b.Tag : a.Type < b.Type;
    });
}

}  // namespace

// Draws cells until one is free. The check against the cell count makes the loop able to end,
// since fewer pieces than cells leave a gap. With 6 columns, cell 14 is row 2, column 2. Floor is
// a placeholder type that callers overwrite or ignore.
std::optional<LevelPiece> LevelGenerator::FreeCell(const LevelData& level) {
    const int cells = level.Line * level.Column;
    if (static_cast<int>(level.Pieces.size()) >= cells) return std::nullopt;
    while (true) {
        const int cell = Below(cells);
        const int row = cell / level.Column;
        const int column = cell % level.Column;
        if (!Occupied(level, row, column)) return LevelPiece{ItemType::Floor, row, column, -1};
    }
}

// Grows the group from a random free cell by stepping from a random member in a random direction.
// Failed steps use up attempts, so a cramped group may end smaller than the size drawn, down to a
// single wall; a full board gets no group.
void LevelGenerator::AddLinkedGroup(LevelData& level, int tag) {
    const int size = Within(options_.GroupSize);
    std::optional<LevelPiece> start = FreeCell(level);
    if (!start) return;
    std::vector<LevelPiece> members{{ItemType::MutualWall, start->IndexX, start->IndexY, tag}};
    for (int attempt = 0; attempt < 40 && static_cast<int>(members.size()) < size; ++attempt) {
        const LevelPiece& from = members[Below(static_cast<int>(members.size()))];
        const Direction direction = kAllDirections[Below(4)];
        const int row = from.IndexX + RowStep(direction);
        const int column = from.IndexY + ColumnStep(direction);
        const bool inside = row >= 0 && row < level.Line && column >= 0 && column < level.Column;
        // The new members join the level after the loop, so Occupied cannot see them yet and they
        // are checked separately.
        const bool taken = std::any_of(members.begin(), members.end(), [&](const LevelPiece& m) {
            return m.IndexX == row && m.IndexY == column;
        });
        if (inside && !taken && !Occupied(level, row, column)) {
            members.push_back({ItemType::MutualWall, row, column, tag});
        }
    }
    level.Pieces.insert(level.Pieces.end(), members.begin(), members.end());
}

LevelData LevelGenerator::RandomLayout() {
    LevelData level{options_.Line, options_.Column, std::nullopt, {}};
    // On a full board the piece is silently left out; the balls are placed first and so get their
    // cells before the walls.
    auto place = [&](ItemType type) {
        if (std::optional<LevelPiece> cell = FreeCell(level)) {
            cell->Type = type;
            level.Pieces.push_back(*cell);
        }
    };
    place(ItemType::RedBall);
    place(ItemType::BlueBall);
    for (int i = Within(options_.FixedWalls); i > 0; --i) place(ItemType::Wall);
    for (int i = Within(options_.SingleWalls); i > 0; --i) place(ItemType::SingleWall);
    const int groups = Within(options_.LinkedGroups);
    for (int tag = 1; tag <= groups; ++tag) AddLinkedGroup(level, tag);
    return level;
}

// One small change: a piece moves to a free cell, a fixed wall comes or goes, or a linked group
// is drawn anew elsewhere. Piece counts stay within their ranges.
LevelData LevelGenerator::Changed(const LevelData& level) {
    LevelData changed = level;
    const int walls = CountOf(level, ItemType::Wall);
    switch (Below(4)) {
        case 0:
            if (walls < options_.FixedWalls.Max) {
                if (std::optional<LevelPiece> cell = FreeCell(changed)) {
                    cell->Type = ItemType::Wall;
                    changed.Pieces.push_back(*cell);
                }
                return changed;
            }
            // Reached when the walls are at their maximum: removal is tried instead.
            [[fallthrough]];
        case 1:
            if (walls > options_.FixedWalls.Min) {
                // Counts down over the fixed walls alone, as the type is tested first: with index
                // 2 the third wall sees 0 and is erased, and later ones see negative numbers.
                int index = Below(walls);
                std::erase_if(changed.Pieces,
                              [&](const LevelPiece& p) { return p.Type == ItemType::Wall && index-- == 0; });
                return changed;
            }
            [[fallthrough]];
        case 2: {
            const std::vector<int> tags = GroupTags(level);
            // With groups present, one time in three a group is redrawn; otherwise a piece is
            // moved.
            if (!tags.empty() && Below(3) == 0) {
                const int tag = tags[Below(static_cast<int>(tags.size()))];
                // The old group goes first, which frees its cells for the new one. The tag is
                // kept, but the size is drawn again.
                changed = Without(level, [tag](const LevelPiece& p) {
                    return p.Type == ItemType::MutualWall && p.Tag == tag;
                });
                AddLinkedGroup(changed, tag);
                return changed;
            }
            [[fallthrough]];
        }
        default: {
            LevelPiece& piece = changed.Pieces[Below(static_cast<int>(changed.Pieces.size()))];
            // A linked wall is not moved singly, which could tear its group apart; the layout
            // comes back unchanged.
            if (piece.Type == ItemType::MutualWall) return changed;
            // The piece still stands in the layout here, so the cell found differs from its
            // present one.
            if (std::optional<LevelPiece> cell = FreeCell(changed)) {
                piece.IndexX = cell->IndexX;
                piece.IndexY = cell->IndexY;
            }
            return changed;
        }
    }
}

LevelGenerator::Evaluation LevelGenerator::Evaluate(const LevelData& level) const {
    std::optional<SlideModel> model = SlideModel::FromLevel(level);
    if (!model || model->IsSolved(model->InitialState())) return {};
    const SolveResult result = SolveLevel(*model, options_.Limits);
    if (!result.IsSolved()) return {};
    return {static_cast<int>(result.Moves.size()), result.Moves};
}

// Solves the level once more for each single wall and each whole group left out. With 5 moves, a
// result of 4 or -1 means the wall matters; another 5 rejects the level.
bool LevelGenerator::EveryWallMatters(const LevelData& level, int moves) const {
    auto matters = [&](auto&& dropped) {
        const Evaluation without = Evaluate(Without(level, dropped));
        return without.Moves != moves;
    };
    for (const LevelPiece& piece : level.Pieces) {
        if (piece.Type == ItemType::SingleWall && !matters([&](const LevelPiece& p) { return p == piece; })) {
            return false;
        }
    }
    for (int tag : GroupTags(level)) {
        if (!matters([tag](const LevelPiece& p) { return p.Type == ItemType::MutualWall && p.Tag == tag; })) {
            return false;
        }
    }
    return true;
}

std::optional<LevelData> LevelGenerator::Next() {
    for (int candidate = 0; candidate < options_.Candidates; ++candidate) {
        if (candidate > 0 && options_.OnLayoutTried) options_.OnLayoutTried(candidate);
        LevelData level = RandomLayout();
        Evaluation best = Evaluate(level);
        if (best.Moves < 0) continue;
        // With 3 and 8 the target is 3 to 8, so lengths vary between levels instead of gathering
        // at the minimum.
        const int target = options_.MinMoves + Below(options_.MaxMoves - options_.MinMoves + 1);
        for (int step = 0; step < options_.ClimbSteps && best.Moves < target; ++step) {
            LevelData changed = Changed(level);
            const Evaluation evaluation = Evaluate(changed);
            // Equal lengths are accepted too, letting the layout drift until a longer solution
            // turns up. Unsolvable changes score -1 and fail the first test.
            if (evaluation.Moves >= best.Moves && evaluation.Moves <= options_.MaxMoves) {
                level = std::move(changed);
                best = evaluation;
            }
        }
        // Catches climbs that ran out of steps too early and fresh layouts that were already too
        // long.
        if (best.Moves < options_.MinMoves || best.Moves > options_.MaxMoves) continue;
        if (options_.EveryWallMatters && !EveryWallMatters(level, best.Moves)) continue;
        SortByKind(level);
        // Sorting changes the tie-break order, so the solution is taken from the sorted level.
        const Evaluation sorted = Evaluate(level);
        if (sorted.Moves != best.Moves) continue;
        level.Order = DirectionValues(sorted.Solution);
        return level;
    }
    return std::nullopt;
}
