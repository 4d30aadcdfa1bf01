#include <iostream>

#include "BoardReplay.h"
#include "Commands.h"
#include "board/level/LevelCheck.h"
#include "engine/Log.h"

namespace {

// The level configuration beside a level folder: "LevelInfo" with any extension, in `folder`.
std::filesystem::path ConfigIn(const std::filesystem::path& folder) {
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
        if (entry.is_regular_file() && entry.path().stem() == "LevelInfo") return entry.path();
    }
    return {};
}

// The level's Order played on the real board must end with the balls side by side.
std::string ReplayOnBoard(BoardReplay& replay, const LevelData& level) {
    if (std::string error = replay.Load(level); !error.empty()) return "the board cannot load it: " + error;
    std::vector<Direction> moves;
    for (int value : level.Order.value_or(std::vector<int>{})) {
        if (std::optional<Direction> move = DirectionFromValue(value)) moves.push_back(*move);
    }
    return replay.ReplayToSolved(moves);
}

}  // namespace

int RunCheck(Arguments& arguments) {
    if (arguments.Positional().size() != 1) return Fail("check needs one DIR");
    const std::filesystem::path dir = arguments.Positional()[0];
    if (!std::filesystem::is_directory(dir)) return Fail(dir.string() + " is not a folder");

    // DIR is either the ConfigData folder (levels in Levels/) or the level folder itself.
    const bool configData = std::filesystem::is_directory(dir / "Levels");
    const std::filesystem::path levels = configData ? dir / "Levels" : dir;
    const std::filesystem::path config = ConfigIn(configData ? dir : dir.parent_path());

    LevelCheckOptions options;
    options.RequireShortestOrder = arguments.Flag("--shortest");
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    BoardReplay replay;
    options.ReplayOrder = [&replay](const LevelData& level) { return ReplayOnBoard(replay, level); };
    const std::vector<LevelProblem> problems = CheckLevelFolder(levels, config, options);
    for (const LevelProblem& problem : problems) std::cout << problem.Describe() << "\n";
    if (!problems.empty()) return kExitNotFound;
    std::cout << "all levels sound\n";
    return 0;
}
