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

// What one swipe of a stored state gave: it moved something or solved the board.
struct Swipe {
    std::uint32_t from;
    std::uint32_t hash;  // of the board after it
    Direction direction;
    bool againIdle, solved;
};

// Tries the four swipes of the states [begin, end) in order, handing `take` every swipe that moved
// something or solved the board with the board after it, packed at `board` (which `take` may move on);
// stops early when `take` returns true.
template <class Take>
void ExpandStates(SlideModel& model, const SearchTables& tables, size_t begin, size_t end, size_t length,
                  std::uint8_t*& board, Take&& take) {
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
            tables.states.Pack(next, board);
            const Swipe swipe{static_cast<std::uint32_t>(number), tables.states.Hash(board), direction,
                              againIdle, solved};
            if (take(swipe, board)) return;
        }
    }
}

// The swipes tried on a stretch of one layer, kept in the order a single thread tries them.
struct Successors {
    std::vector<Swipe> swipes;
    std::vector<std::uint8_t> packed;  // the boards after them as the state set packs them, back to back

    // With `dropKnown`, boards the table holds already are not kept: the table stands still while a
    // batch is tried, so the threads look them up at once instead of one thread one by one.
    void Expand(SlideModel& model, const SearchTables& tables, size_t begin, size_t end, size_t length,
                bool dropKnown) {
        swipes.clear();
        packed.clear();
        const size_t bytes = tables.states.PackedBytes();
        swipes.reserve(4 * (end - begin));
        packed.resize(4 * (end - begin) * bytes);
        std::uint8_t* board = packed.data();
        ExpandStates(model, tables, begin, end, length, board, [&](const Swipe& swipe, const std::uint8_t*) {
            if (dropKnown && !swipe.solved && tables.states.Contains(board, swipe.hash)) return false;
            swipes.push_back(swipe);
            board += bytes;
            return false;
        });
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
        const bool dropKnown = stretches_.size() > 1;
        std::vector<std::thread> workers;
        for (size_t from = begin; from < end && used_ < stretches_.size(); from += perWorker, ++used_) {
            const size_t to = std::min(end, from + perWorker);
            if (used_ == 0) {
                stretches_[0].Expand(model_, tables, from, to, length,
                                     dropKnown);  // the first stretch on this thread
                continue;
            }
            if (copies_.size() < used_) copies_.push_back(model_);  // a model serves one thread
            workers.emplace_back([this, &tables, from, to, length, dropKnown, index = used_] {
                stretches_[index].Expand(copies_[index - 1], tables, from, to, length, dropKnown);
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

namespace {

// One search: stores the boards the swipes lead to, in the order they are tried, until a limit or a
// solving swipe ends it.
class Search {
  public:
    Search(SlideModel& model, const SolveLimits& limits)
        : limits_(limits),
          tables_(model.Pieces().size(), static_cast<size_t>(model.Line() * model.Column())),
          progress_(limits),
          board_(tables_.states.PackedBytes()) {
        tables_.states.Insert(model.InitialState());
    }

    SearchTables& Tables() { return tables_; }
    std::uint8_t* Board() { return board_.data(); }

    // Takes one swipe of the layer at `depth` whose batch starts at `batch`; true when it ends the search.
    bool Take(const Swipe& swipe, const std::uint8_t* packed, size_t batch, int depth) {
        progress_.Tick(tables_, depth);
        if (swipe.solved) {
            result_.StatesExpanded += swipe.from + 1 - batch;
            result_.Moves = PathTo(swipe.from, swipe.direction, tables_.parent, tables_.arrival);
            return Finish(SolveResult::Outcome::Solved);
        }
        if (!tables_.states.InsertPacked(packed, swipe.hash).second) return false;
        tables_.parent.push_back(swipe.from);
        tables_.arrival.push_back(static_cast<std::uint8_t>(swipe.direction));
        tables_.arrivalIdle.push_back(swipe.againIdle);
        if (tables_.states.Size() < limits_.MaxStates && tables_.MemoryBytes() <= limits_.MaxMemoryBytes)
            return false;
        result_.StatesExpanded += swipe.from + 1 - batch;
        return Finish(SolveResult::Outcome::LimitReached);
    }

    void Expanded(size_t states) { result_.StatesExpanded += states; }

    bool Finish(SolveResult::Outcome outcome) {
        result_.Result = outcome;
        result_.StatesSeen = tables_.states.Size();
        result_.MemoryBytes = tables_.MemoryBytes();
        return true;
    }
    const SolveResult& Result() const { return result_; }

  private:
    const SolveLimits& limits_;
    SearchTables tables_;
    ProgressClock progress_;
    std::vector<std::uint8_t> board_;  // the board being stored, packed, when swipes are not kept
    SolveResult result_;
};

// Stores the swipes the workers kept for a batch, stretch by stretch; true when the search ended.
bool TakeBatch(Search& search, const LayerExpander& expander, size_t batch, int depth) {
    constexpr size_t kPrefetchAhead = 8;
    const StateSet& states = search.Tables().states;
    const size_t bytes = states.PackedBytes();
    for (const Successors& tried : expander.Tried()) {
        for (size_t i = 0; i < tried.swipes.size(); ++i) {
            // The table is far larger than the caches: ask for the slots a few boards ahead.
            if (i + kPrefetchAhead < tried.swipes.size())
                states.Prefetch(tried.swipes[i + kPrefetchAhead].hash);
            if (search.Take(tried.swipes[i], tried.packed.data() + i * bytes, batch, depth)) return true;
        }
    }
    return false;
}

}  // namespace

SolveResult SolveLevel(SlideModel& model, const SolveLimits& limits) {
    const size_t length = model.Pieces().size();
    Search search(model, limits);
    SearchTables& tables = search.Tables();
    LayerExpander expander(model, limits.Threads);
    size_t layerBegin = 0;
    size_t layerEnd = 1;
    for (int depth = 0; depth < limits.MaxMoves && layerBegin < layerEnd; ++depth) {
        for (size_t batch = layerBegin; batch < layerEnd;) {
            // A short layer gains nothing from other threads, nor from prefetching: its swipes are stored as
            // tried.
            if (layerEnd - batch <= LayerExpander::kMinStatesPerWorker) {
                bool ended = false;
                std::uint8_t* board = search.Board();
                ExpandStates(model, tables, batch, layerEnd, length, board,
                             [&](const Swipe& swipe, const std::uint8_t* packed) {
                                 return ended = search.Take(swipe, packed, batch, depth);
                             });
                if (ended) return search.Result();
                search.Expanded(layerEnd - batch);
                break;
            }
            const size_t batchEnd = expander.ExpandBatch(tables, batch, layerEnd, length);
            if (TakeBatch(search, expander, batch, depth)) return search.Result();
            search.Expanded(batchEnd - batch);
            batch = batchEnd;
        }
        layerBegin = layerEnd;
        layerEnd = tables.states.Size();
    }
    search.Finish(layerBegin < layerEnd ? SolveResult::Outcome::LimitReached
                                        : SolveResult::Outcome::Unsolvable);
    return search.Result();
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
