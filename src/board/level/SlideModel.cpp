#include "board/level/SlideModel.h"

#include <algorithm>
#include <climits>

namespace {

int DirectionSlot(Direction direction) {
    for (size_t i = 0; i < kAllDirections.size(); ++i) {
        if (kAllDirections[i] == direction) return static_cast<int>(i);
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
    model.ComputeFreeRuns();
    model.distance_.assign(model.pieces_.size(), -1);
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

void SlideModel::ComputeFreeRuns() {
    for (size_t slot = 0; slot < kAllDirections.size(); ++slot) {
        const int rowStep = RowStep(kAllDirections[slot]);
        const int columnStep = ColumnStep(kAllDirections[slot]);
        freeRun_[slot].assign(line_ * column_, 0);
        for (int row = 0; row < line_; ++row) {
            for (int column = 0; column < column_; ++column) {
                int run = 0;
                for (int r = row + rowStep, c = column + columnStep;
                     r >= 0 && r < line_ && c >= 0 && c < column_ && !fixedWall_[Cell(r, c)];
                     r += rowStep, c += columnStep) {
                    ++run;
                }
                freeRun_[slot][Cell(row, column)] = static_cast<std::uint8_t>(run);
            }
        }
    }
}

// The distance of one piece: its free run, cut to just behind the nearest piece ahead once that
// piece's own distance is known. A piece further up the recursion already holds its free run and
// is used as it stands, which bounds the recursion.
void SlideModel::ResolveDistance(int piece) {
    const int from = state_[piece];
    const int free = freeRunAhead_[from];
    distance_[piece] = free;
    int blocker = -1;
    int ahead = 1;
    for (int cell = from + step_; ahead <= free; ++ahead, cell += step_) {
        blocker = occupant_[cell];
        if (blocker >= 0) break;
    }
    if (blocker < 0) return;
    if (pieces_[blocker].Group >= 0) {
        ResolveGroup(pieces_[blocker].Group);
    } else if (distance_[blocker] == -1) {
        ResolveDistance(blocker);
    }
    distance_[piece] = std::min(distance_[piece], ahead + distance_[blocker] - 1);
}

void SlideModel::ResolveGroup(int group) {
    int smallest = INT_MAX;
    for (int member : groups_[group]) {
        if (distance_[member] == -1) ResolveDistance(member);
        smallest = std::min(smallest, distance_[member]);
    }
    for (int member : groups_[group]) distance_[member] = smallest;
}

bool SlideModel::Move(std::span<CellIndex> state, Direction direction) {
    const int slot = DirectionSlot(direction);
    if (slot < 0) return false;
    state_ = state;
    freeRunAhead_ = freeRun_[slot].data();
    step_ = RowStep(direction) * column_ + ColumnStep(direction);

    const int count = static_cast<int>(pieces_.size());
    for (int piece = count - 1; piece >= 0; --piece) occupant_[state[piece]] = piece;
    std::fill(distance_.begin(), distance_.end(), -1);
    for (int piece = 0; piece < count; ++piece) ResolveDistance(piece);
    for (size_t group = 0; group < groups_.size(); ++group) {
        int smallest = INT_MAX;
        for (int member : groups_[group]) smallest = std::min(smallest, distance_[member]);
        for (int member : groups_[group]) distance_[member] = smallest;
    }

    bool moved = false;
    for (int piece = 0; piece < count; ++piece) {
        occupant_[state[piece]] = -1;
        if (distance_[piece] > 0) {
            state[piece] = static_cast<CellIndex>(state[piece] + distance_[piece] * step_);
            moved = true;
        }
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
