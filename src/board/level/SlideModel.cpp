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

}  // namespace

SlideModel::SlideModel(int line, int column)
    : line_(line), column_(column), fixedWall_(line * column, false), occupant_(line * column, -1) {}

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
        sweep.FreeRun.assign(line_ * column_, 0);
        sweep.Places.resize(line_ * column_);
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
                sweep.FreeRun[Cell(row, column)] = static_cast<std::uint8_t>(run);
                sweep.Places[Cell(row, column)] = {static_cast<std::uint8_t>(lane),
                                                   static_cast<std::uint8_t>(place)};
            }
        }
    }
    for (const Piece& piece : pieces_) groupOf_.push_back(static_cast<std::int16_t>(piece.Group));
    for (const std::vector<int>& members : groups_) {
        groupStart_.push_back(static_cast<std::uint16_t>(groupMembers_.size()));
        groupMembers_.insert(groupMembers_.end(), members.begin(), members.end());
    }
    groupStart_.push_back(static_cast<std::uint16_t>(groupMembers_.size()));
}

// The free run of every piece and the nearest piece ahead of it within that run. No piece's
// distance is needed for this, so it runs without branches over all pieces.
void SlideModel::FindBlockers() {
    const int count = static_cast<int>(pieces_.size());
    for (int piece = 0; piece < count; ++piece) {
        const int from = state_[piece];
        const int free = freeRunAhead_[from];
        // The lane's pieces within the free run, nearest in the lowest bit.
        const LanePlace place = placeOf_[from];
        const std::uint32_t ahead = (laneOccupied_[place.Lane] >> place.Place >> 1) & ((1u << free) - 1);
        // No branch on whether a piece is ahead: with none, gap is 0 and the lookup reads the own cell.
        const int found = ahead != 0;
        const int gap = found * (std::countr_zero(ahead | 0x80000000u) + 1);
        const int blocker = occupant_[from + gap * step_];
        reach_[piece] = {static_cast<std::int16_t>(free), static_cast<std::int16_t>(gap),
                         static_cast<std::int16_t>(found ? blocker : -1)};
    }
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

bool SlideModel::Move(std::span<CellIndex> state, Direction direction) {
    const int slot = DirectionSlot(direction);
    if (slot < 0) return false;
    const Sweep& sweep = sweeps_[slot];
    state_ = state.data();
    freeRunAhead_ = sweep.FreeRun.data();
    placeOf_ = sweep.Places.data();
    step_ = sweep.Step;

    const int count = static_cast<int>(pieces_.size());
    for (int piece = count - 1; piece >= 0; --piece) {
        const CellIndex cell = state[piece];
        occupant_[cell] = static_cast<std::int16_t>(piece);
        laneOccupied_[placeOf_[cell].Lane] |= 1u << placeOf_[cell].Place;
    }
    FindBlockers();
    std::fill(distance_.begin(), distance_.end(), -1);
    for (int piece = 0; piece < count; ++piece) ResolveDistance(piece);
    for (size_t group = 0; group < groups_.size(); ++group) FoldGroup(static_cast<int>(group));
    laneOccupied_.fill(0);

    bool moved = false;
    for (int piece = 0; piece < count; ++piece) {
        state[piece] = static_cast<CellIndex>(state[piece] + distance_[piece] * step_);
        moved |= distance_[piece] > 0;
    }
    return moved;
}

bool SlideModel::IsSolved(std::span<const CellIndex> state) const {
    if (redBall_ < 0 || blueBall_ < 0) return false;
    const int red = state[redBall_];
    const int blue = state[blueBall_];
    const int rowGap = std::abs(RowOf(red) - RowOf(blue));
    const int columnGap = std::abs(ColumnOf(red) - ColumnOf(blue));
    return rowGap + columnGap == 1;
}
