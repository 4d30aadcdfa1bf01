/*
 * Plays a list of swipes on a BoardReplay and prints the board after each one. The move list and
 * the level are both checked before the replay is built, so a typing error in the last move is
 * reported before anything is played. Each swipe starts from the layout the previous one left, and
 * its result is printed as JSON or as rows before the next begins.
 */
#include <iostream>
#include <nlohmann/json.hpp>

#include "BoardReplay.h"
#include "Commands.h"
#include "board/GameCore.h"
#include "board/level/LevelFile.h"
#include "board/level/SlideModel.h"
#include "engine/Log.h"

namespace {

// "U,D,L,R" as swipes; none, with the reason in `error`, for anything but those letters.
std::optional<std::vector<Direction>> ParseMoveLetters(const std::string& list, std::string& error) {
    std::vector<Direction> moves;
    size_t start = 0;
    // The comparison includes the end of the text so that an empty last entry is seen: "U," gives
    // "U" and then an empty letter, which is refused, as is an empty list. For "U,D" start goes 0,
    // 2, 4 and the loop ends.
    while (start <= list.size()) {
        // Without a further comma find returns npos, which is cut to the text's length so that the
        // last letter ends there.
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string letter = list.substr(start, comma - start);
        const std::optional<Direction> move =
            letter.size() == 1 ? ParseDirectionLetter(letter[0]) : std::nullopt;
        if (!move) {
            error = "bad move \"" + letter + "\" in --moves (use U, D, L, R separated by commas)";
            return std::nullopt;
        }
        moves.push_back(*move);
        start = comma + 1;
    }
    return moves;
}

// Writes one compact object per line, so a reader can take the output move by move. The ordered
// type keeps the keys in the order given here.
void PrintJson(const GameCore& board, Direction move, const BoardReplay::MoveOutcome& outcome) {
    nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
    for (const auto& item : board.mAllItems) {
        pieces.push_back({{"type", std::string(ItemTypeName(item->Type))},
                          {"x", item->IndexX},
                          {"y", item->IndexY},
                          {"tag", item->Tag}});
    }
    const nlohmann::ordered_json line = {{"move", std::string(1, DirectionLetter(move))},
                                         {"moved", outcome.Moved},
                                         {"solved", outcome.Solved},
                                         {"pieces", std::move(pieces)}};
    std::cout << line.dump() << "\n";
}

// The blank line goes before each board except the first, so the output neither starts nor ends
// with one.
void PrintRows(const std::vector<std::string>& rows, bool first) {
    if (!first) std::cout << "\n";
    for (const std::string& row : rows) std::cout << row << "\n";
}

}  // namespace

int RunPlay(Arguments& arguments) {
    if (arguments.Positional().size() != 1) return Fail("play needs one level FILE");
    const std::optional<std::string> list = arguments.Text("--moves");
    if (!list) return Fail("play needs --moves LIST");
    std::string error;
    const std::optional<std::vector<Direction>> moves = ParseMoveLetters(*list, error);
    if (!moves) return Fail(error);

    const std::string& file = arguments.Positional()[0];
    // The board trusts its cells; a file with cells off the board or an oversized board stops here.
    const std::optional<LevelData> level = ReadBoardLevel(file);
    // The reason has already been printed by ReadBoardLevel, so only the exit code is left to
    // give.
    if (!level) return kExitBadInput;

    // Set before the replay is created, so the board's set-up already runs under this print level.
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    BoardReplay replay;
    if (error = replay.Load(*level); !error.empty()) return Fail(file + ": " + error);
    const bool json = arguments.Flag("--json");
    for (size_t i = 0; i < moves->size(); ++i) {
        const std::optional<BoardReplay::MoveOutcome> outcome = replay.Swipe((*moves)[i]);
        // The boards of earlier moves have been printed by then; the move number in the message
        // counts from 1.
        if (!outcome) return Fail("move " + std::to_string(i + 1) + " never ended on the board");
        if (json) {
            PrintJson(replay.Board(), (*moves)[i], *outcome);
        } else {
            PrintRows(replay.Draw(), i == 0);
        }
    }
    return 0;
}
