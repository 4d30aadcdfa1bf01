/*
 * Gathers the faults of levels as a list of LevelProblem values, in the order they are found. The
 * folder check reads the files in number order, compares each layout with the earlier ones and
 * hands each readable level to CheckLevel. That runs the piece check first, and the solver and the
 * replay of the hint order only when the pieces pass. The editor calls the piece check alone
 * before it saves. The helpers append to the list they are given and leave it to the caller to go
 * on or stop.
 */
#include "board/level/LevelCheck.h"

#include <fstream>
#include <map>
#include <sstream>

#include "board/level/LayoutKey.h"
#include "board/level/LevelConfig.h"
#include "board/level/LevelFile.h"

namespace {

// The index is the position in level.Pieces, from 0, which is also how WriteLevelText numbers the
// elements it writes.
std::string ItemElement(size_t index) {
    return "Items/Item" + std::to_string(index);
}

// One pass counts the balls and notes the first piece on each cell. A Floor entry is reported but
// still takes its cell, so a second piece there is reported too.
void CheckPieces(const LevelData& level, const std::string& file, std::vector<LevelProblem>& problems) {
    std::map<std::pair<int, int>, size_t> firstOnCell;
    int red = 0;
    int blue = 0;
    for (size_t i = 0; i < level.Pieces.size(); ++i) {
        const LevelPiece& piece = level.Pieces[i];
        red += piece.Type == ItemType::RedBall;
        blue += piece.Type == ItemType::BlueBall;
        if (piece.Type == ItemType::Floor) problems.push_back({file, ItemElement(i), "Floor is not a piece"});
        // emplace keeps the first entry for a cell, so with pieces 0, 2 and 5 on one cell both
        // Item2 and Item5 are reported against Item0.
        const auto [first, added] = firstOnCell.emplace(std::pair{piece.IndexX, piece.IndexY}, i);
        if (!added) {
            problems.push_back({file, ItemElement(i), "stands on the cell of " + ItemElement(first->second)});
        }
    }
    if (red != 1) problems.push_back({file, "Items", "needs one red ball, has " + std::to_string(red)});
    if (blue != 1) problems.push_back({file, "Items", "needs one blue ball, has " + std::to_string(blue)});
}

// A returned list holds at least one move. When nothing is returned, exactly one problem has been
// added, so the caller need not report again.
std::optional<std::vector<Direction>> OrderMoves(const LevelData& level, const std::string& file,
                                                 std::vector<LevelProblem>& problems) {
    std::vector<Direction> moves;
    // A level without an order and one with an empty order both end up at "has no Order" below.
    for (int value : level.Order.value_or(std::vector<int>{})) {
        const std::optional<Direction> move = DirectionFromValue(value);
        if (!move) {
            problems.push_back(
                {file, "Notice", "Order holds " + std::to_string(value) + ", not a direction"});
            return std::nullopt;
        }
        moves.push_back(*move);
    }
    if (moves.empty()) {
        problems.push_back({file, "Notice", "has no Order"});
        return std::nullopt;
    }
    return moves;
}

// Expects pieces that passed CheckPieces. An unsolved level is reported, yet its hint order is
// still replayed, so one run can show both faults.
void CheckSolutions(const LevelData& level, const std::string& file, const LevelCheckOptions& options,
                    std::vector<LevelProblem>& problems) {
    std::string error;
    std::optional<SlideModel> model = SlideModel::FromLevel(level, &error);
    if (!model) {
        problems.push_back({file, "", error});
        return;
    }
    const SolveResult shortest = SolveLevel(*model, options.Limits);
    if (!shortest.IsSolved()) problems.push_back({file, "", "is unsolvable"});

    const std::optional<std::vector<Direction>> moves = OrderMoves(level, file, problems);
    if (!moves) return;
    // Move changes the state in place, and only the position after the last move is judged.
    std::vector<CellIndex> state = model->InitialState();
    for (Direction move : *moves) model->Move(state, move);
    if (!model->IsSolved(state)) {
        problems.push_back({file, "Notice", "Order does not solve the level"});
    } else if (options.RequireShortestOrder && shortest.IsSolved() &&
               moves->size() != shortest.Moves.size()) {
        problems.push_back({file, "Notice",
                            "Order takes " + std::to_string(moves->size()) +
                                " moves, the shortest solution " + std::to_string(shortest.Moves.size()) +
                                " (" + FormatMoveLetters(shortest.Moves) + ")"});
    }
    // This runs even when the order failed on the model above, so the other board gives its own
    // verdict. An unset function tests false here; calling it would throw.
    if (options.ReplayOrder) {
        if (std::string replay = options.ReplayOrder(level); !replay.empty()) {
            problems.push_back({file, "Notice", std::move(replay)});
        }
    }
}

// lastFile is the highest level number found in the folder, not the number of files.
void CheckConfig(const std::filesystem::path& config, int lastFile, std::vector<LevelProblem>& problems) {
    const std::string name = config.filename().string();
    std::ifstream in(config, std::ios::binary);
    if (!in) {
        problems.push_back({name, "", "cannot be read"});
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const LevelConfigReadResult read = ReadLevelConfig(text.str());
    // No return here: entries read before the error stay applied, so their range is still worth
    // comparing.
    if (read.Error) problems.push_back({name, read.Error->Element, read.Error->Message});
    // With no entry applied the range is still -1 / -1, and comparing that would only add noise.
    if (read.EntriesRead == 0) {
        problems.push_back({name, "", "has no LevelInfo element"});
        return;
    }
    const LevelRange& range = read.Range;
    if (range.MaxLevel != lastFile) {
        problems.push_back({name, "LevelInfo",
                            "MaxLevel is " + std::to_string(range.MaxLevel) + " but the last level file is " +
                                std::to_string(lastFile)});
    }
    if (range.StartLevel < 1 || range.StartLevel > range.MaxLevel) {
        problems.push_back(
            {name, "LevelInfo",
             "StartLevel " + std::to_string(range.StartLevel) + " is not a level from 1 to MaxLevel"});
    }
}

// Files that look like levels but that the game never loads under their name.
void ReportMisnamedLevels(const std::filesystem::path& levels, std::vector<LevelProblem>& problems) {
    // Given an error code, the iterator of a folder that cannot be opened is simply empty instead
    // of throwing.
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(levels, code)) {
        const std::string name = entry.path().filename().string();
        // Level_07.txt is reported because LevelNumberOfFile refuses it, while notes.txt is passed
        // over as not meant to be a level.
        if (!name.starts_with("Level_") || !name.ends_with(".txt") || LevelNumberOfFile(name)) continue;
        problems.push_back(
            {name, "", "is never loaded: level files are named Level_1.txt, Level_2.txt, ..."});
    }
}

}  // namespace

// Empty parts drop out along with their separators: with no file name the text is "Items: needs
// one red ball, has 0", and with neither file nor element it is the message alone.
std::string LevelProblem::Describe() const {
    std::string text = File;
    if (!Element.empty()) text += (text.empty() ? "" : " ") + Element;
    return text.empty() ? Message : text + ": " + Message;
}

std::vector<LevelProblem> CheckLevelPieces(const LevelData& level, const std::string& file) {
    std::vector<LevelProblem> problems;
    CheckPieces(level, file, problems);
    return problems;
}

std::vector<LevelProblem> CheckLevel(const LevelData& level, const std::string& file,
                                     const LevelCheckOptions& options) {
    std::vector<LevelProblem> problems = CheckLevelPieces(level, file);
    // A level with faulty pieces shows only those faults; it is neither solved nor replayed.
    if (problems.empty()) CheckSolutions(level, file, options, problems);
    return problems;
}

std::vector<LevelProblem> CheckLevelFolder(const std::filesystem::path& levels,
                                           const std::filesystem::path& config,
                                           const LevelCheckOptions& options) {
    std::vector<LevelProblem> problems;
    // The map is sorted by number; the search for gaps and the last file number below both depend
    // on that.
    const std::map<int, std::filesystem::path> files = ListLevelFiles(levels);
    if (files.empty()) return {{levels.string(), "", "holds no level files"}};
    ReportMisnamedLevels(levels, problems);

    std::map<std::string, std::string> fileByLayout;
    int expected = 1;
    for (const auto& [number, path] : files) {
        const std::string name = path.filename().string();
        // A gap gives one problem however wide it is: with files 1, 2 and 5, level 5 "follows
        // level 2 (Level_3.txt is missing)", and the count goes on from 6.
        if (number != expected)
            problems.push_back({name, "",
                                (expected == 1 ? std::string("is the first level file")
                                               : "follows level " + std::to_string(expected - 1)) +
                                    " (" + LevelAssetName(expected) + ".txt is missing)"});
        // Moved on before the file is read, so an unreadable file does not also count as a gap.
        expected = number + 1;

        const LevelReadResult read = ReadLevelFile(path);
        if (read.Error) {
            problems.push_back({name, read.Error->Element, read.Error->Message});
            continue;
        }
        // The first file with a layout stays in the map, so later copies all name that one. Files
        // that could not be read never get here.
        const auto [alike, added] = fileByLayout.emplace(LayoutKey(read.Level), name);
        if (!added) problems.push_back({name, "", "is alike to " + alike->second});
        std::vector<LevelProblem> found = CheckLevel(read.Level, name, options);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    // An empty path skips this check. rbegin is valid because an empty folder has already
    // returned.
    if (!config.empty()) CheckConfig(config, files.rbegin()->first, problems);
    return problems;
}
