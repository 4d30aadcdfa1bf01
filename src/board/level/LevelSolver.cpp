#include "board/level/LevelSolver.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <span>
#include <string>
#include <thread>

#include "board/level/StateSet.h"

namespace {

std::vector<Direction> PathTo(std::uint32_t state, Direction last, const std::vector<std::uint32_t>& parent,
                              const std::vector<std::uint8_t>& arrival) {
    std::vector<Direction> moves{last};
    for (; state != 0; state = parent[state]) moves.push_back(static_cast<Direction>(arrival[state]));
    std::reverse(moves.begin(), moves.end());
    return moves;
}

// The search's tables: the states, and per state its parent, its arrival swipe and whether that swipe
// would move nothing again.
struct SearchTables {
    SearchTables(size_t length, size_t cells) : states(length, cells) {}

    size_t MemoryBytes() const {
        return states.MemoryBytes() + parent.capacity() * sizeof(std::uint32_t) + arrival.capacity() +
               arrivalIdle.capacity() / 8;
    }

    StateSet states;
    std::vector<std::uint32_t> parent{0};
    std::vector<std::uint8_t> arrival{static_cast<std::uint8_t>(Direction::Up)};  // a Direction each
    // Per state: the swipe that led to it is known to move nothing there. Such a swipe would only
    // give the state itself, which was tested and stored when it was found.
    std::vector<bool> arrivalIdle{false};
};

// Calls the progress report about once a second, looking at the clock every few thousand states.
class ProgressClock {
  public:
    explicit ProgressClock(const SolveLimits& limits) : limits_(limits), next_(Clock::now() + kInterval) {}

    void Tick(const SearchTables& tables, int depth) {
        if (!limits_.OnProgress || ++ticks_ % 4096 != 0 || Clock::now() < next_) return;
        next_ = Clock::now() + kInterval;
        limits_.OnProgress({tables.states.Size(), depth, tables.MemoryBytes()});
    }

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kInterval{1};
    const SolveLimits& limits_;
    Clock::time_point next_;
    size_t ticks_ = 0;
};

// The swipes tried on a stretch of one layer, in the order a single thread tries them: every swipe that
// moved something or solved the board, with the board after it.
struct Successors {
    struct Swipe {
        std::uint32_t from;
        std::uint32_t hash;  // of the board after it
        Direction direction;
        bool againIdle, solved;
    };
    std::vector<Swipe> swipes;
    std::vector<std::uint8_t> packed;  // the boards after them as the state set packs them, back to back

    void Expand(SlideModel& model, const SearchTables& tables, size_t begin, size_t end, size_t length) {
        swipes.clear();
        packed.clear();
        const size_t bytes = tables.states.PackedBytes();
        swipes.reserve(4 * (end - begin));
        packed.reserve(4 * (end - begin) * bytes);
        std::vector<CellIndex> current(length), next(length);
        for (size_t number = begin; number < end; ++number) {
            tables.states.Read(static_cast<std::uint32_t>(number), current);
            for (Direction direction : kAllDirections) {
                if (tables.arrivalIdle[number] && static_cast<Direction>(tables.arrival[number]) == direction)
                    continue;
                bool againIdle = false;
                const bool moved = model.Move(current, next, direction, againIdle);
                const bool solved = model.IsSolved(next);
                if (!moved && !solved) continue;
                packed.resize(packed.size() + bytes);
                std::uint8_t* board = packed.data() + packed.size() - bytes;
                tables.states.Pack(next, board);
                swipes.push_back({static_cast<std::uint32_t>(number), tables.states.Hash(board), direction,
                                  againIdle, solved});
            }
        }
    }
};

// Expands a layer in batches: the workers (one model each) try the swipes of a batch's stretches at
// once, then the stretches are taken in order, so the states are numbered as by one thread and every
// result is the same whatever the number of threads.
class LayerExpander {
  public:
    // A stretch is long enough to pay for its thread, and short enough to keep the boards tried small.
    static constexpr size_t kMinStatesPerWorker = 1024;
    static constexpr size_t kStatesPerWorker = 4096;

    LayerExpander(SlideModel& model, size_t threads)
        : model_(model), stretches_(std::max<size_t>(threads, 1)) {}

    // Tries the swipes of the next stretches of [begin, end), one a worker; returns where they end.
    size_t ExpandBatch(const SearchTables& tables, size_t begin, size_t end, size_t length) {
        const size_t share = (end - begin + stretches_.size() - 1) / stretches_.size();
        const size_t perWorker = std::clamp(share, kMinStatesPerWorker, kStatesPerWorker);
        used_ = 0;
        std::vector<std::thread> workers;
        for (size_t from = begin; from < end && used_ < stretches_.size(); from += perWorker, ++used_) {
            const size_t to = std::min(end, from + perWorker);
            if (used_ == 0) {
                stretches_[0].Expand(model_, tables, from, to, length);  // the first stretch on this thread
                continue;
            }
            if (copies_.size() < used_) copies_.push_back(model_);  // a model serves one thread
            workers.emplace_back([this, &tables, from, to, length, index = used_] {
                stretches_[index].Expand(copies_[index - 1], tables, from, to, length);
            });
        }
        for (std::thread& worker : workers) worker.join();
        return std::min(end, begin + used_ * perWorker);
    }

    std::span<const Successors> Tried() const { return {stretches_.data(), used_}; }

  private:
    SlideModel& model_;
    std::deque<SlideModel>
        copies_;  // for the other threads, made when first needed; a deque keeps them in place
    std::vector<Successors> stretches_;
    size_t used_ = 0;
};

}  // namespace

size_t DefaultSolverThreads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

SolveResult SolveLevel(SlideModel& model, const SolveLimits& limits) {
    constexpr size_t kPrefetchAhead = 8;
    SolveResult result;
    const size_t length = model.Pieces().size();
    SearchTables tables(length, static_cast<size_t>(model.Line() * model.Column()));
    StateSet& states = tables.states;
    states.Insert(model.InitialState());
    ProgressClock progress(limits);
    LayerExpander expander(model, limits.Threads);
    auto finish = [&](SolveResult::Outcome outcome) {
        result.Result = outcome;
        result.StatesSeen = states.Size();
        result.MemoryBytes = tables.MemoryBytes();
        return result;
    };

    size_t layerBegin = 0;
    size_t layerEnd = 1;
    for (int depth = 0; depth < limits.MaxMoves && layerBegin < layerEnd; ++depth) {
        for (size_t batch = layerBegin; batch < layerEnd;) {
            const size_t batchEnd = expander.ExpandBatch(tables, batch, layerEnd, length);
            for (const Successors& tried : expander.Tried()) {
                const size_t bytes = states.PackedBytes();
                for (size_t i = 0; i < tried.swipes.size(); ++i) {
                    const Successors::Swipe& swipe = tried.swipes[i];
                    // The table is far larger than the caches: ask for the slots a few boards ahead.
                    if (i + kPrefetchAhead < tried.swipes.size())
                        states.Prefetch(tried.swipes[i + kPrefetchAhead].hash);
                    progress.Tick(tables, depth);
                    if (swipe.solved) {
                        result.StatesExpanded += swipe.from + 1 - batch;
                        result.Moves = PathTo(swipe.from, swipe.direction, tables.parent, tables.arrival);
                        return finish(SolveResult::Outcome::Solved);
                    }
                    if (!states.InsertPacked(tried.packed.data() + i * bytes, swipe.hash).second) continue;
                    tables.parent.push_back(swipe.from);
                    tables.arrival.push_back(static_cast<std::uint8_t>(swipe.direction));
                    tables.arrivalIdle.push_back(swipe.againIdle);
                    if (states.Size() >= limits.MaxStates || tables.MemoryBytes() > limits.MaxMemoryBytes) {
                        result.StatesExpanded += swipe.from + 1 - batch;
                        return finish(SolveResult::Outcome::LimitReached);
                    }
                }
            }
            result.StatesExpanded += batchEnd - batch;
            batch = batchEnd;
        }
        layerBegin = layerEnd;
        layerEnd = states.Size();
    }
    return finish(layerBegin < layerEnd ? SolveResult::Outcome::LimitReached
                                        : SolveResult::Outcome::Unsolvable);
}

std::string FormatMoveLetters(const std::vector<Direction>& moves) {
    std::string text;
    for (Direction move : moves) {
        if (!text.empty()) text += ',';
        text += DirectionLetter(move);
    }
    return text;
}

std::vector<int> DirectionValues(const std::vector<Direction>& moves) {
    std::vector<int> values;
    for (Direction move : moves) values.push_back(static_cast<int>(move));
    return values;
}
