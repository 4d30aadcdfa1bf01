/*
 * Converts between boards and text drawings. LevelFromSketch turns characters into level pieces,
 * and DrawBoard renders a model with its pieces at the cells of a given state. Text lists the top
 * row first while row 0 is the bottom one, so both directions flip the row index.
 */
#include "board/level/LevelSketch.h"

namespace {

std::optional<LevelPiece> PieceOf(char symbol, int row, int column) {
    switch (symbol) {
        case '#':
            return LevelPiece{ItemType::Wall, row, column, -1};
        case 'R':
            return LevelPiece{ItemType::RedBall, row, column, -1};
        case 'B':
            return LevelPiece{ItemType::BlueBall, row, column, -1};
        case 's':
            return LevelPiece{ItemType::SingleWall, row, column, -1};
        default:
            // The digit itself is the group tag, so '3' gives tag 3; '0' is not a group and counts
            // as unknown.
            if (symbol >= '1' && symbol <= '9')
                return LevelPiece{ItemType::MutualWall, row, column, symbol - '0'};
            return std::nullopt;
    }
}

char SymbolOf(ItemType type) {
    switch (type) {
        case ItemType::RedBall:
            return 'R';
        case ItemType::BlueBall:
            return 'B';
        case ItemType::SingleWall:
            return 's';
        case ItemType::MutualWall:
            // The group number is lost here, so a drawing that contains linked walls cannot be
            // read back by LevelFromSketch.
            return 'm';
        default:
            return '?';
    }
}

}  // namespace

std::optional<LevelData> LevelFromSketch(const std::vector<std::string>& rows, std::string* error) {
    // Lets each failure be returned in one statement; the error pointer may be null.
    auto fail = [error](std::string reason) -> std::optional<LevelData> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    if (rows.empty() || rows.front().empty()) return fail("the sketch is empty");
    LevelData level;
    level.Line = static_cast<int>(rows.size());
    // The first text row sets the width that every other row must match.
    level.Column = static_cast<int>(rows.front().size());
    for (int row = 0; row < level.Line; ++row) {
        // With 3 rows, row 0 is read from rows[2], the last text line.
        const std::string& text = rows[level.Line - 1 - row];
        if (static_cast<int>(text.size()) != level.Column) return fail("the sketch rows differ in length");
        for (int column = 0; column < level.Column; ++column) {
            const char symbol = text[column];
            if (symbol == '.') continue;
            const std::optional<LevelPiece> piece = PieceOf(symbol, row, column);
            if (!piece) return fail(std::string("unknown sketch symbol '") + symbol + "'");
            level.Pieces.push_back(*piece);
        }
    }
    return level;
}

std::vector<std::string> DrawBoard(const SlideModel& model, std::span<const CellIndex> state) {
    std::vector<std::string> rows(model.Line(), std::string(model.Column(), '.'));
    auto at = [&](int row, int column) -> char& { return rows[model.Line() - 1 - row][column]; };
    for (int row = 0; row < model.Line(); ++row) {
        for (int column = 0; column < model.Column(); ++column) {
            if (model.IsFixedWall(row, column)) at(row, column) = '#';
        }
    }
    // The state runs parallel to the model's pieces, so it needs one cell for each. Pieces are
    // drawn after the fixed walls and would cover them.
    for (size_t piece = 0; piece < model.Pieces().size(); ++piece) {
        at(model.RowOf(state[piece]), model.ColumnOf(state[piece])) = SymbolOf(model.Pieces()[piece].Type);
    }
    return rows;
}
