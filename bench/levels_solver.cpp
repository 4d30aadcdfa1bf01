// Breadth-first level search: states per second on the fast slide model (one thread, as the board is)
// against the same search made through the real board (GameCore::Move on the headless engine, one frame
// per swipe), on the ten hardest shipped levels (the largest searches). Prints the ratio at the end; the
// goal is at least 100x. And one large search (a 10 x 10 board with 18 sliding walls, cut at 10 M
// states): its states per second and the bytes its tables hold per stored state (goal at most 16), and
// the same search on four threads (goal at least 3x as fast, in wall time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <set>

#include "board/BoardLevelFiles.h"
#include "board/BoardPrefabs.h"
#include "board/GameCore.h"
#include "board/Timer.h"
#include "board/level/LevelFile.h"
#include "board/level/LevelSketch.h"
#include "board/level/LevelSolver.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "goal_report.h"

namespace {

constexpr const char* kLevels = ZORBLY_SOURCE_DIR "/content/[AssetsBundleSource]/ConfigData/Levels";
constexpr size_t kHardest = 10;
constexpr double kGoal = 100;

// The shipped levels whose searches expand the most states.
std::vector<LevelData> HardestLevels() {
    std::vector<LevelData> levels;
    std::vector<size_t> states;
    for (const auto& [number, path] : ListLevelFiles(kLevels)) {
        LevelReadResult read = ReadLevelFile(path);
        std::optional<SlideModel> model = SlideModel::FromLevel(read.Level);
        if (read.Error || !model) continue;
        states.push_back(SolveLevel(*model).StatesExpanded);
        levels.push_back(std::move(read.Level));
    }
    // Indices are sorted, not the levels: moving a LevelData inside std::sort makes GCC 12 warn of its
    // optional order as maybe uninitialised.
    std::vector<size_t> order(levels.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return states[a] > states[b]; });
    std::vector<LevelData> hardest;
    for (size_t i = 0; i < std::min(kHardest, order.size()); ++i) hardest.push_back(levels[order[i]]);
    return hardest;
}

const std::vector<LevelData>& Hardest() {
    static const std::vector<LevelData> levels = HardestLevels();
    return levels;
}

// The real board on a headless engine, driven state by state.
class BoardSearch {
  public:
    BoardSearch() {
        engine::Log::SetPrinting(false);
        RegisterBoardPrefabs();
        CreateLevelInfo();
        core_.Init();
        core_.mTimer = engine::SceneObject::Create("BoardTimer")->AddComponent<Timer>();
        core_.mMoveSpeed = 0.05f;
        core_.OnMoveEnd += [this](bool moved) { moved_ = moved; };
        core_.OnFinish += [this] { solved_ = true; };
    }

    // The breadth-first search of the solver with every swipe made on the board; the number of states
    // expanded until the first solving swipe, which matches the solver's count.
    size_t Search(const LevelData& level) {
        core_.RemoveAllItems();
        ApplyLevelText(core_, WriteLevelText(level));
        std::vector<std::vector<CellIndex>> states{ReadState()};
        std::set<std::vector<CellIndex>> seen{states[0]};
        for (size_t number = 0; number < states.size(); ++number) {
            const std::vector<CellIndex> current = states[number];
            for (Direction direction : kAllDirections) {
                const bool moved = Swipe(current, direction);
                if (solved_) return number + 1;
                if (moved && seen.insert(ReadState()).second) states.push_back(ReadState());
            }
        }
        return states.size();
    }

  private:
    bool Swipe(const std::vector<CellIndex>& state, Direction direction) {
        for (size_t i = 0; i < state.size(); ++i)
            core_.SetItemPos(core_.mMoveableItems[i].get(), state[i] / core_.Column, state[i] % core_.Column);
        moved_.reset();
        solved_ = false;
        core_.Move(direction);
        // One second covers the longest slide, so each swipe ends in one frame.
        while (!moved_) engine_.Step(1.0f);
        return *moved_;
    }

    std::vector<CellIndex> ReadState() const {
        std::vector<CellIndex> state;
        for (const auto& piece : core_.mMoveableItems)
            state.push_back(static_cast<CellIndex>(piece->IndexX * core_.Column + piece->IndexY));
        return state;
    }

    engine::Engine engine_;
    GameCore core_;
    std::optional<bool> moved_;
    bool solved_ = false;
};

void BM_FastModelSearch(benchmark::State& state) {
    std::vector<SlideModel> models;
    for (const LevelData& level : Hardest()) models.push_back(*SlideModel::FromLevel(level));
    SolveLimits limits;
    limits.Threads = 1;
    size_t expanded = 0;
    for (auto _ : state) {
        for (SlideModel& model : models) expanded += SolveLevel(model, limits).StatesExpanded;
    }
    state.SetItemsProcessed(static_cast<int64_t>(expanded));
}
BENCHMARK(BM_FastModelSearch)->Unit(benchmark::kMillisecond);

// The red ball is walled in, so the search never ends early, and the sliding walls have room enough
// for more than the cap of boards.
constexpr size_t kLargeSearchStates = 10'000'000;
SlideModel LargeBoard() {
    const std::vector<std::string> rows = {"R#..##.s..", "#.....#...", "#s...#.##.", "#.ss#...s.",
                                           ".##..#....", ".#ss.#.s.s", "#...s#s.s.", "..s##.#..#",
                                           ".s.....#s.", "..s..#.sBs"};
    return *SlideModel::FromLevel(*LevelFromSketch(rows));
}

void LargeSearch(benchmark::State& state, size_t threads) {
    SlideModel model = LargeBoard();
    SolveLimits limits;
    limits.MaxMoves = 1000;
    limits.MaxStates = kLargeSearchStates;
    limits.Threads = threads;
    size_t stored = 0, bytes = 0;
    for (auto _ : state) {
        const SolveResult result = SolveLevel(model, limits);
        stored += result.StatesSeen;
        bytes += result.MemoryBytes;
    }
    state.SetItemsProcessed(static_cast<int64_t>(stored));
    state.counters["bytes_per_state"] = static_cast<double>(bytes) / static_cast<double>(stored);
    state.counters["pieces"] = static_cast<double>(model.Pieces().size());
}

// Wall time for both: the work of one runs on four threads.
void BM_LargeSearch(benchmark::State& state) {
    LargeSearch(state, 1);
}
BENCHMARK(BM_LargeSearch)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_LargeSearchFourThreads(benchmark::State& state) {
    LargeSearch(state, 4);
}
BENCHMARK(BM_LargeSearchFourThreads)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_BoardSearch(benchmark::State& state) {
    static BoardSearch board;
    size_t expanded = 0;
    for (auto _ : state) {
        for (const LevelData& level : Hardest()) expanded += board.Search(level);
    }
    state.SetItemsProcessed(static_cast<int64_t>(expanded));
}
BENCHMARK(BM_BoardSearch)->Unit(benchmark::kMillisecond);

// The two rates and their ratio, then the large search's rate and bytes per state.
void PrintRates(const bench::GoalReporter& report) {
    const auto* model = report.Find("BM_FastModelSearch");
    const auto* board = report.Find("BM_BoardSearch");
    if (model && board) {
        const double modelRate = model->counters.at("items_per_second");
        const double boardRate = board->counters.at("items_per_second");
        std::printf(
            "states per second: fast model %.0f, board %.0f; ratio %.0fx (goal at least %.0fx) "
            "[median of %d, CPU time]\n",
            modelRate, boardRate, modelRate / boardRate, kGoal, model->repetitions);
    }
    if (const auto* large = report.Find("BM_LargeSearch")) {
        const double bytes = large->counters.at("bytes_per_state");
        std::printf(
            "large search (%.0f pieces, %zu states): %.0f states per second, %.1f bytes per stored "
            "state (goal at most 16: %s) [median of %d, wall time]\n",
            large->counters.at("pieces"), kLargeSearchStates, large->counters.at("items_per_second"), bytes,
            bytes <= 16 ? "met" : "MISSED", large->repetitions);
    }
    if (const auto* four = report.Find("BM_LargeSearchFourThreads")) {
        std::printf("large search on four threads: %.0f states per second [median of %d, wall time]\n",
                    four->counters.at("items_per_second"), four->repetitions);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithGoals(argc, argv,
                               {{"large search, four threads", "BM_LargeSearchFourThreads", "BM_LargeSearch",
                                 3.0, bench::Measure::ThroughputAtLeast, bench::Clock::Wall}},
                               PrintRates);
}
