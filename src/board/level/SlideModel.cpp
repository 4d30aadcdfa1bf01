#include "board/level/SlideModel.h"

#include <algorithm>
#include <bit>

namespace {

int DirectionSlot(Direction direction) {
    switch (direction) {
        case Direction::Up:
            return 0;
        case Direction::Down:
            return 1;
        case Direction::Left:
            return 2;
        case Direction::Right:
            return 3;
    }
    return -1;
}

// Marks of a group whose distance is not known yet, and the result of a limit that a cycle of
// pieces holding each other back leaves undecided.
constexpr std::int16_t kUnknown = -1;
constexpr std::int16_t kInProgress = -2;
constexpr int kCycle = -3;

// Set bits of a free run (places 1 to 19), by table: no population count instruction is assumed.
constexpr auto kBitsIn = [] {
    std::array<std::uint8_t, 1024> counts{};
    for (size_t value = 1; value < counts.size(); ++value) counts[value] = counts[value / 2] + (value & 1);
    return counts;
}();

int CountBits(std::uint32_t bits) {
    return kBitsIn[bits & 1023] + kBitsIn[bits >> 10];
}

}  // namespace

SlideModel::SlideModel(int line, int column)
    : line_(line), column_(column), fixedWall_(line * column, false) {
    for (int cell = 0; cell < line * column; ++cell) {
        rowOfCell_.push_back(static_cast<std::uint8_t>(cell / column));
        columnOfCell_.push_back(static_cast<std::uint8_t>(cell % column));
    }
}

std::optional<SlideModel> SlideModel::FromLevel(const LevelData& level, std::string* error) {
    auto fail = [error](std::string reason) -> std::optional<SlideModel> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    if (level.Line < 1 || level.Line > kMaxBoardSide || level.Column < 1 || level.Column > kMaxBoardSide) {
        return fail("the board must have 1 to 20 rows and columns");
    }
    SlideModel model(level.Line, level.Column);
    std::vector<int> groupTags;
    for (const LevelPiece& piece : level.Pieces) {
        if (piece.IndexX < 0 || piece.IndexX >= level.Line || piece.IndexY < 0 ||
            piece.IndexY >= level.Column) {
            return fail("a piece stands outside the board");
        }
        model.AddPiece(piece, groupTags);
    }
    model.PrepareSweeps();
    model.distance_.assign(model.pieces_.size(), -1);
    model.reach_.resize(model.pieces_.size());
    model.pieceAhead_.resize(model.pieces_.size());
    model.groupDistance_.assign(model.groups_.size(), kUnknown);
    return model;
}

// Mirrors how a board creates pieces: a second ball of a colour moves the first one, fixed walls
// only mark the grid, linked walls join the group of their tag.
void SlideModel::AddPiece(const LevelPiece& piece, std::vector<int>& groupTags) {
    const CellIndex cell = Cell(piece.IndexX, piece.IndexY);
    int* ball = piece.Type == ItemType::RedBall    ? &redBall_
                : piece.Type == ItemType::BlueBall ? &blueBall_
                                                   : nullptr;
    if (ball && *ball >= 0) {
        initial_[*ball] = cell;
        return;
    }
    if (piece.Type == ItemType::Wall) {
        fixedWall_[cell] = true;
        return;
    }
    if (!IsMovable(piece.Type)) return;

    const int index = static_cast<int>(pieces_.size());
    int group = -1;
    int tag = -1;
    if (piece.Type == ItemType::MutualWall) {
        tag = piece.Tag;
        const auto known = std::find(groupTags.begin(), groupTags.end(), tag);
        group = static_cast<int>(known - groupTags.begin());
        if (known == groupTags.end()) {
            groupTags.push_back(tag);
            groups_.emplace_back();
        }
        groups_[group].push_back(index);
    }
    if (ball) *ball = index;
    pieces_.push_back(Piece{piece.Type, tag, group});
    initial_.push_back(cell);
}

void SlideModel::PrepareSweeps() {
    for (size_t slot = 0; slot < kAllDirections.size(); ++slot) {
        const int rowStep = RowStep(kAllDirections[slot]);
        const int columnStep = ColumnStep(kAllDirections[slot]);
        Sweep& sweep = sweeps_[slot];
        sweep.Step = rowStep * column_ + columnStep;
        sweep.Cells.resize(line_ * column_);
        for (int row = 0; row < line_; ++row) {
            for (int column = 0; column < column_; ++column) {
                int run = 0;
                for (int r = row + rowStep, c = column + columnStep;
                     r >= 0 && r < line_ && c >= 0 && c < column_ && !fixedWall_[Cell(r, c)];
                     r += rowStep, c += columnStep) {
                    ++run;
                }
                const int place = rowStep > 0      ? row
                                  : rowStep < 0    ? line_ - 1 - row
                                  : columnStep > 0 ? column
                                                   : column_ - 1 - column;
                const int lane = rowStep != 0 ? column : row;
                sweep.Cells[Cell(row, column)] = {((1u << run) - 1) << (place + 1),
                                                  static_cast<std::uint16_t>(lane * kMaxBoardSide + place),
                                                  static_cast<std::uint8_t>(lane),
                                                  static_cast<std::uint8_t>(place)};
            }
        }
    }
    for (const Piece& piece : pieces_) {
        groupOf_.push_back(static_cast<std::int16_t>(piece.Group));
        laneMark_.push_back(piece.Group >= 0 ? (std::uint64_t{1} << 32) | 1 : 1);
    }
    for (const std::vector<int>& members : groups_) {
        groupStart_.push_back(static_cast<std::uint16_t>(groupMembers_.size()));
        groupMembers_.insert(groupMembers_.end(), members.begin(), members.end());
    }
    groupStart_.push_back(static_cast<std::uint16_t>(groupMembers_.size()));
}

bool SlideModel::Move(std::span<CellIndex> state, Direction direction) {
    bool againIdle = false;
    return Move(state, state, direction, againIdle);
}

// A settled move keeps the order of the pieces in every lane and leaves no two on one cell, so the
// next swipe the same way sees the same units holding each other back, each already stopped.
bool SlideModel::Move(std::span<const CellIndex> from, std::span<CellIndex> to, Direction direction,
                      bool& againIdle) {
    againIdle = false;
    const int slot = DirectionSlot(direction);
    if (slot < 0) {
        std::copy(from.begin(), from.end(), to.begin());
        return false;
    }
    cellAhead_ = sweeps_[slot].Cells.data();
    againIdle = MarkOccupants(from) && SettleByGroups();
    if (!againIdle) ResolveByRecursion();

    const int step = sweeps_[slot].Step;
    bool moved = false;
    for (size_t piece = 0; piece < pieces_.size(); ++piece) {
        lanes_[pieceAhead_[piece].Lane] = 0;
        to[piece] = static_cast<CellIndex>(from[piece] + distance_[piece] * step);
        moved |= distance_[piece] > 0;
    }
    return moved;
}

// Fills the lane bits and occupants; visiting in reverse leaves the first piece of a shared cell as
// its occupant. False when two pieces share a cell: the linked bits then need not tell the
// occupant's kind, so the recursive rule decides that move.
bool SlideModel::MarkOccupants(std::span<const CellIndex> state) {
    std::uint32_t shared = 0;
    for (int piece = static_cast<int>(pieces_.size()) - 1; piece >= 0; --piece) {
        const CellAhead at = cellAhead_[state[piece]];
        pieceAhead_[piece] = at;
        const std::uint32_t bit = 1u << at.Place;
        occupant_[at.Slot] = static_cast<std::int16_t>(piece);
        shared |= static_cast<std::uint32_t>(lanes_[at.Lane]) & bit;
        lanes_[at.Lane] |= laneMark_[piece] << at.Place;
    }
    return shared == 0;
}

// When no unit (a piece alone or a linked group) is held back, directly or through others, by a unit
// that it holds back itself, the recursive rule gives every unit the smallest limit of its members,
// each taken with the final distance of the unit ahead; a member ahead of its own group never limits
// it. Then the groups are settled once each, in the order their dependencies need, and every other
// piece packs behind the first linked piece ahead of it or against its free run's end. False when a
// cycle was met: the recursive rule decides there, as its visiting order matters.
bool SlideModel::SettleByGroups() {
    bool settled = true;
    for (size_t group = 0; group < groups_.size() && settled; ++group)
        settled = GroupDistance(static_cast<int>(group)) >= 0;
    if (settled) {
        for (size_t piece = 0; piece < pieces_.size(); ++piece) {
            const int group = groupOf_[piece];
            distance_[piece] = static_cast<std::int16_t>(group >= 0 ? groupDistance_[group]
                                                                    : Limit(static_cast<int>(piece), -1));
        }
    }
    std::fill(groupDistance_.begin(), groupDistance_.end(), kUnknown);
    return settled;
}

// kCycle when the group depends on itself through others.
int SlideModel::GroupDistance(int group) {
    std::int16_t& known = groupDistance_[group];
    if (known >= 0) return known;
    if (known == kInProgress) return kCycle;
    known = kInProgress;
    int smallest = INT16_MAX;
    for (int i = groupStart_[group]; i < groupStart_[group + 1]; ++i) {
        const int limit = Limit(groupMembers_[i], group);
        if (limit == kCycle) return kCycle;
        smallest = std::min(smallest, limit);
    }
    known = static_cast<std::int16_t>(smallest);
    return smallest;
}

// How far `piece` can slide (as a member of `ownGroup`, or alone when -1): the pieces ahead in its free
// run pack against its end, unless one of them is linked; then the ones before that linked piece pack
// behind where its group stops.
int SlideModel::Limit(int piece, int ownGroup) {
    const CellAhead at = pieceAhead_[piece];
    const std::uint64_t lane = lanes_[at.Lane];
    const std::uint32_t ahead = static_cast<std::uint32_t>(lane) & at.Run;
    const std::uint32_t linked = ahead & static_cast<std::uint32_t>(lane >> 32);
    if (linked == 0) return CountBits(at.Run & ~ahead);  // the free cells of the run
    const int place = std::countr_zero(linked);
    const int between = CountBits(ahead & ((1u << place) - 1));
    const int group = groupOf_[occupant_[at.Slot - at.Place + place]];
    if (group == ownGroup) return between == 0 ? CountBits(at.Run) : kCycle;
    const int groupDistance = GroupDistance(group);
    if (groupDistance < 0) return kCycle;
    return place - at.Place + groupDistance - 1 - between;
}

// The board's own rule, visit by visit: every piece in creation order, each computing the pieces
// ahead on demand, then every group by its smallest distance.
void SlideModel::ResolveByRecursion() {
    for (size_t piece = 0; piece < pieces_.size(); ++piece) {
        const CellAhead at = pieceAhead_[piece];
        const std::uint32_t ahead = static_cast<std::uint32_t>(lanes_[at.Lane]) & at.Run;
        const int place = std::countr_zero(ahead);
        reach_[piece] = {static_cast<std::int16_t>(CountBits(at.Run)),
                         static_cast<std::int16_t>(place - at.Place),
                         static_cast<std::int16_t>(ahead == 0 ? -1 : occupant_[at.Slot - at.Place + place])};
    }
    std::fill(distance_.begin(), distance_.end(), -1);
    for (size_t piece = 0; piece < pieces_.size(); ++piece) ResolveDistance(static_cast<int>(piece));
    for (size_t group = 0; group < groups_.size(); ++group) FoldGroup(static_cast<int>(group));
}

// The distance of one piece: its free run, cut to just behind the nearest piece ahead once that
// piece's own distance is known. A piece further up the recursion already holds its free run and
// is used as it stands, which bounds the recursion.
void SlideModel::ResolveDistance(int piece) {
    const Reach reach = reach_[piece];
    distance_[piece] = reach.Free;
    const int blocker = reach.Blocker;
    if (blocker < 0) return;
    if (groupOf_[blocker] >= 0) {
        ResolveGroup(groupOf_[blocker]);
    } else if (distance_[blocker] == -1) {
        ResolveDistance(blocker);
    }
    distance_[piece] =
        static_cast<std::int16_t>(std::min<int>(distance_[piece], reach.Gap + distance_[blocker] - 1));
}

// Members are folded as they are visited: a member resolved later may change the ones before it.
void SlideModel::ResolveGroup(int group) {
    const int begin = groupStart_[group];
    const int end = groupStart_[group + 1];
    int smallest = INT16_MAX;
    for (int i = begin; i < end; ++i) {
        const int member = groupMembers_[i];
        if (distance_[member] == -1) ResolveDistance(member);
        smallest = std::min<int>(smallest, distance_[member]);
    }
    SetGroupDistance(begin, end, smallest);
}

void SlideModel::SetGroupDistance(int begin, int end, int distance) {
    for (int i = begin; i < end; ++i) distance_[groupMembers_[i]] = static_cast<std::int16_t>(distance);
}

// Every member takes the group's smallest distance.
void SlideModel::FoldGroup(int group) {
    const int begin = groupStart_[group];
    const int end = groupStart_[group + 1];
    int smallest = INT16_MAX;
    for (int i = begin; i < end; ++i) smallest = std::min<int>(smallest, distance_[groupMembers_[i]]);
    SetGroupDistance(begin, end, smallest);
}

bool SlideModel::IsSolved(std::span<const CellIndex> state) const {
    if (redBall_ < 0 || blueBall_ < 0) return false;
    const int red = state[redBall_];
    const int blue = state[blueBall_];
    // One row apart, or one column apart within a row.
    const int gap = std::abs(red - blue);
    return gap == column_ || (gap == 1 && columnOfCell_[std::min(red, blue)] + 1 < column_);
}
