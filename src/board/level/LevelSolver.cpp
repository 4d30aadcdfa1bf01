#include "board/level/LevelSolver.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <span>
#include <string>
#include <thread>

#include "board/level/StateSet.h"

namespace {

// A stored state's note: the number of the state it was found from, the swipe that led to it (its
// place in kAllDirections) and whether that swipe is known to move nothing there. Such a swipe would
// only give the state itself, which was tested and stored when it was found.
constexpr std::uint32_t kStateNumbers = std::uint32_t{1} << 29;  // what the note has room for

struct Arrival {
    std::uint32_t parent;
    Direction direction;
    bool idle;
};

std::uint32_t NoteOf(std::uint32_t parent, Direction direction, bool idle) {
    const auto place = static_cast<std::uint32_t>(
        std::find(kAllDirections.begin(), kAllDirections.end(), direction) - kAllDirections.begin());
    return parent << 3 | place << 1 | static_cast<std::uint32_t>(idle);
}

Arrival ArrivalOf(std::uint32_t note) {
    return {note >> 3, kAllDirections[(note >> 1) & 3], (note & 1) != 0};
}

std::vector<Direction> PathTo(std::uint32_t state, Direction last, const StateSet& states) {
    std::vector<Direction> moves{last};
    for (; state != 0;) {
        const Arrival arrival = ArrivalOf(states.Note(state));
        moves.push_back(arrival.direction);
        state = arrival.parent;
    }
    std::reverse(moves.begin(), moves.end());
    return moves;
}

// Calls the progress report about once a second, looking at the clock every few thousand states.
class ProgressClock {
  public:
    explicit ProgressClock(const SolveLimits& limits) : limits_(limits), next_(Clock::now() + kInterval) {}

    void Tick(const StateSet& states, int depth) {
        if (!limits_.OnProgress || ++ticks_ % 4096 != 0 || Clock::now() < next_) return;
        next_ = Clock::now() + kInterval;
        limits_.OnProgress({states.Size(), depth, states.MemoryBytes()});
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
void ExpandStates(SlideModel& model, const StateSet& states, size_t begin, size_t end, size_t length,
                  std::uint8_t*& board, Take&& take) {
    std::vector<CellIndex> current(length), next(length);
    for (size_t number = begin; number < end; ++number) {
        states.Read(static_cast<std::uint32_t>(number), current);
        const Arrival arrival = ArrivalOf(states.Note(static_cast<std::uint32_t>(number)));
        for (Direction direction : kAllDirections) {
            if (arrival.idle && arrival.direction == direction) continue;
            bool againIdle = false;
            const bool moved = model.Move(current, next, direction, againIdle);
            const bool solved = model.IsSolved(next);
            if (!moved && !solved) continue;
            states.Pack(next, board);
            const Swipe swipe{static_cast<std::uint32_t>(number), states.Hash(board), direction, againIdle,
                              solved};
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
    void Expand(SlideModel& model, const StateSet& states, size_t begin, size_t end, size_t length,
                bool dropKnown) {
        swipes.clear();
        packed.clear();
        const size_t bytes = states.PackedBytes();
        swipes.reserve(4 * (end - begin));
        packed.resize(4 * (end - begin) * bytes);
        std::uint8_t* board = packed.data();
        ExpandStates(model, states, begin, end, length, board, [&](const Swipe& swipe, const std::uint8_t*) {
            if (dropKnown && !swipe.solved && states.Contains(board, swipe.hash)) return false;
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
    size_t ExpandBatch(const StateSet& states, size_t begin, size_t end, size_t length) {
        const size_t share = (end - begin + stretches_.size() - 1) / stretches_.size();
        const size_t perWorker = std::clamp(share, kMinStatesPerWorker, kStatesPerWorker);
        used_ = 0;
        const bool dropKnown = stretches_.size() > 1;
        std::vector<std::thread> workers;
        for (size_t from = begin; from < end && used_ < stretches_.size(); from += perWorker, ++used_) {
            const size_t to = std::min(end, from + perWorker);
            if (used_ == 0) {
                stretches_[0].Expand(model_, states, from, to, length,
                                     dropKnown);  // the first stretch on this thread
                continue;
            }
            if (copies_.size() < used_) copies_.push_back(model_);  // a model serves one thread
            workers.emplace_back([this, &states, from, to, length, dropKnown, index = used_] {
                stretches_[index].Expand(copies_[index - 1], states, from, to, length, dropKnown);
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
          states_(model.Pieces().size(), static_cast<size_t>(model.Line() * model.Column())),
          progress_(limits),
          board_(states_.PackedBytes()) {
        states_.Insert(model.InitialState());
    }

    StateSet& States() { return states_; }
    std::uint8_t* Board() { return board_.data(); }

    // Takes one swipe of the layer at `depth` whose batch starts at `batch`; true when it ends the search.
    bool Take(const Swipe& swipe, const std::uint8_t* packed, size_t batch, int depth) {
        progress_.Tick(states_, depth);
        if (swipe.solved) {
            result_.StatesExpanded += swipe.from + 1 - batch;
            result_.Moves = PathTo(swipe.from, swipe.direction, states_);
            return Finish(SolveResult::Outcome::Solved);
        }
        const std::uint32_t note = NoteOf(swipe.from, swipe.direction, swipe.againIdle);
        if (!states_.InsertPacked(packed, swipe.hash, note).second) return false;
        if (states_.Size() < std::min<size_t>(limits_.MaxStates, kStateNumbers) &&
            states_.MemoryBytes() <= limits_.MaxMemoryBytes)
            return false;
        result_.StatesExpanded += swipe.from + 1 - batch;
        return Finish(SolveResult::Outcome::LimitReached);
    }

    void Expanded(size_t states) { result_.StatesExpanded += states; }

    bool Finish(SolveResult::Outcome outcome) {
        result_.Result = outcome;
        result_.StatesSeen = states_.Size();
        result_.MemoryBytes = states_.MemoryBytes();
        return true;
    }
    const SolveResult& Result() const { return result_; }

  private:
    const SolveLimits& limits_;
    StateSet states_;
    ProgressClock progress_;
    std::vector<std::uint8_t> board_;  // the board being stored, packed, when swipes are not kept
    SolveResult result_;
};

// Stores the swipes the workers kept for a batch, stretch by stretch; true when the search ended.
bool TakeBatch(Search& search, const LayerExpander& expander, size_t batch, int depth) {
    constexpr size_t kPrefetchAhead = 8;
    const StateSet& states = search.States();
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
    StateSet& states = search.States();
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
                ExpandStates(model, states, batch, layerEnd, length, board,
                             [&](const Swipe& swipe, const std::uint8_t* packed) {
                                 return ended = search.Take(swipe, packed, batch, depth);
                             });
                if (ended) return search.Result();
                search.Expanded(layerEnd - batch);
                break;
            }
            const size_t batchEnd = expander.ExpandBatch(states, batch, layerEnd, length);
            if (TakeBatch(search, expander, batch, depth)) return search.Result();
            search.Expanded(batchEnd - batch);
            batch = batchEnd;
        }
        layerBegin = layerEnd;
        layerEnd = states.Size();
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
