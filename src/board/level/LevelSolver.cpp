#include "board/level/LevelSolver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <span>
#include <string>
#include <thread>

#include "board/level/StateCodec.h"
#include "board/level/StateSet.h"
#include "board/level/WorkerPool.h"

namespace {

// Frontier states in one batch at most: the limits and the clock are looked at between batches.
constexpr std::size_t kBatchStates = std::size_t{1} << 16;
// The depth the table first has room for; deeper searches rebuild it with a wider field.
constexpr int kFirstDepthBits = 5;

// Calls the progress report about once a second.
class ProgressClock {
  public:
    explicit ProgressClock(const SolveLimits& limits) : limits_(limits), next_(Clock::now() + kInterval) {}

    void Tick(const SolveProgress& progress) {
        if (!limits_.OnProgress || Clock::now() < next_) return;
        next_ = Clock::now() + kInterval;
        limits_.OnProgress(progress);
    }

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kInterval{1};
    const SolveLimits& limits_;
    Clock::time_point next_;
};

// A swipe from a stored state: the first of a set by the state's key, then by direction.
struct KeyedSwipe {
    std::vector<std::uint64_t> key;
    int direction = -1;  // into kAllDirections; -1 while none was found

    bool Found() const { return direction >= 0; }

    void Consider(const std::uint64_t* from, int swipe) {
        if (Found() && !Precedes(from, swipe)) return;
        key.assign(from, from + key.size());
        direction = swipe;
    }
    void Consider(const KeyedSwipe& other) {
        if (other.Found()) Consider(other.key.data(), other.direction);
    }

  private:
    bool Precedes(const std::uint64_t* from, int swipe) const {
        for (std::size_t word = key.size(); word-- > 0;) {
            if (from[word] != key[word]) return from[word] < key[word];
        }
        return swipe < direction;
    }
};

// The states of one layer: how many in each chunk, and where in the table, chunk by chunk.
struct Layer {
    std::vector<std::uint32_t> counts;
    std::vector<std::uint64_t> places;
    std::vector<std::size_t> starts;  // per chunk and one past the last: where its places start

    std::span<const std::uint64_t> PlacesIn(std::size_t chunk) const {
        return {places.data() + starts[chunk], starts[chunk + 1] - starts[chunk]};
    }
    bool Empty() const {
        return std::all_of(counts.begin(), counts.end(), [](std::uint32_t n) { return n == 0; });
    }
    std::size_t Bytes() const {
        return counts.capacity() * sizeof(std::uint32_t) + places.capacity() * sizeof(std::uint64_t) +
               starts.capacity() * sizeof(std::size_t);
    }

    // Takes the places from `sources` (emptied), in chunk order.
    void Gather(std::span<std::vector<std::uint64_t>* const> sources) {
        starts.assign(counts.size() + 1, 0);
        for (const std::vector<std::uint64_t>* source : sources)
            for (const std::uint64_t place : *source) ++starts[(place >> StateSet::kPlaceBits) + 1];
        for (std::size_t chunk = 0; chunk < counts.size(); ++chunk) starts[chunk + 1] += starts[chunk];
        places.resize(starts.back());
        std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
        for (std::vector<std::uint64_t>* source : sources) {
            for (const std::uint64_t place : *source) places[next[place >> StateSet::kPlaceBits]++] = place;
            source->clear();
        }
    }
};

// What one thread of the search holds: a model of its own and room for the states it works on.
struct Worker {
    Worker(SlideModel& model, const StateCodec& codec)
        : model(&model), state(codec.StateLength()), next(codec.StateLength()) {
        for (auto& key : successors) key.resize(codec.KeyWords());
        found.key.resize(codec.KeyWords());
    }

    SlideModel* model;
    std::vector<CellIndex> state, next;
    std::array<std::vector<std::uint64_t>, 2 * kAllDirections.size()> successors;  // two states' worth
    std::array<std::uint64_t, 2 * kAllDirections.size()> hashes{};                 // theirs in the table
    std::array<unsigned, 2 * kAllDirections.size()> idle{};  // theirs: the swipes known to move nothing
    StateSet::Tally tally;
    KeyedSwipe found;
};

// Whether the pieces `kept` could stand on their cells in `to` one swipe after `from`: a swipe keeps
// every piece in its row or column and moves it only forward.
bool MayLeadTo(const SlideModel& model, std::span<const std::uint16_t> kept, std::span<const CellIndex> from,
               std::span<const CellIndex> to, Direction direction) {
    const int rowStep = RowStep(direction);
    const int columnStep = ColumnStep(direction);
    for (const std::uint16_t piece : kept) {
        const int rows = model.RowOf(to[piece]) - model.RowOf(from[piece]);
        const int columns = model.ColumnOf(to[piece]) - model.ColumnOf(from[piece]);
        if (rowStep == 0 ? rows != 0 || columns * columnStep < 0 : columns != 0 || rows * rowStep < 0)
            return false;
    }
    return true;
}

}  // namespace

size_t DefaultSolverThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;
#else
    return std::max(1u, std::thread::hardware_concurrency());
#endif
}

namespace {

// One search: expands a layer at a time, in batches of chunks of the table, until a limit or a solving
// swipe ends it.
class Search {
  public:
    Search(SlideModel& model, const SolveLimits& limits)
        : model_(model),
          limits_(limits),
          codec_(model),
          states_(codec_.KeyWords(), codec_.KeyBits(), kFirstDepthBits),
          pool_(std::max<std::size_t>(1, limits.Threads)),
          progress_(limits) {
        for (std::size_t worker = 0; worker < pool_.Workers(); ++worker) {
            if (worker > 0) copies_.push_back(model);  // a model serves one thread
            workers_.emplace_back(worker == 0 ? model : copies_.back(), codec_);
        }
    }

    SolveResult Run() {
        if (codec_.KeyWords() > StateCodec::kMaxKeyWords) return Finish(SolveResult::Outcome::LimitReached);
        ResetTallies();
        Worker& first = workers_[0];
        codec_.Pack(model_.InitialState(), first.successors[0].data());
        states_.Insert(first.successors[0].data(), 0, first.tally);
        next_.counts.assign(states_.Chunks(), 0);
        MergeTallies();
        for (int depth = 0;; ++depth) {
            EndLayer();
            if (current_.Empty()) return Finish(SolveResult::Outcome::Unsolvable);
            if (depth >= limits_.MaxMoves) return Finish(SolveResult::Outcome::LimitReached);
            if (!states_.HoldsDepth(depth + 1)) {
                states_.Deepen(pool_);
                Relocate(depth);
                if (OverMemory()) return Finish(SolveResult::Outcome::LimitReached);
            }
            if (ExpandLayer(depth)) return result_;  // ended there
        }
    }

  private:
    // True when the search ended in this layer.
    bool ExpandLayer(int depth) {
        std::vector<std::size_t> batch;
        for (std::size_t chunk = 0; chunk < states_.Chunks();) {
            const std::size_t room = states_.Capacity() - std::min(states_.Capacity(), states_.Size());
            const std::size_t wanted =
                limits_.MaxStates > states_.Size() ? limits_.MaxStates - states_.Size() : 0;
            const std::size_t most = std::clamp<std::size_t>(wanted / 4, 1, kBatchStates);
            // Each state adds four at most; a chunk that may not fit waits for a larger table.
            if (std::size_t{current_.counts[chunk]} * 4 > room) {
                const std::size_t chunks = states_.Chunks();
                Grow(depth);
                if (OverMemory()) return End(SolveResult::Outcome::LimitReached);
                chunk *= states_.Chunks() / chunks;
                continue;
            }
            batch.clear();
            std::size_t frontier = 0;
            std::size_t end = chunk;
            for (; end < states_.Chunks() && (frontier + current_.counts[end]) * 4 <= room &&
                   (frontier == 0 || frontier + current_.counts[end] <= most);
                 ++end) {
                if (current_.counts[end] == 0) continue;
                frontier += current_.counts[end];
                batch.push_back(end);
            }
            pool_.Run(
                batch.size(),
                [&](std::size_t task, std::size_t worker) {
                    ExpandChunk(workers_[worker], batch[task], depth);
                },
                frontier);
            result_.StatesExpanded += frontier;
            KeyedSwipe solving;
            solving.key.resize(codec_.KeyWords());
            for (Worker& worker : workers_) solving.Consider(worker.found);
            MergeTallies();
            if (solving.Found()) {
                result_.Moves = PathTo(solving, depth);
                return End(SolveResult::Outcome::Solved);
            }
            if (states_.Size() >= limits_.MaxStates || OverMemory())
                return End(SolveResult::Outcome::LimitReached);
            progress_.Tick({states_.Size(), depth, MemoryBytes()});
            chunk = end;
        }
        return false;
    }

    // Tries the four swipes of every state of `depth` in `chunk`, storing what they lead to; the
    // solving ones are only noted. The successors' slots are asked for before they are looked up.
    void ExpandChunk(Worker& worker, std::size_t chunk, int depth) {
        // The successors of one state are stored while the next state's are made, by when their slots
        // have come from memory.
        std::size_t made = 0;     // successors so far, kept in turn in the worker's ring
        std::size_t waiting = 0;  // the last of them, of the state before
        auto store = [&](std::size_t first, std::size_t count) {
            for (std::size_t i = first; i < first + count; ++i) {
                const std::size_t at = i % worker.successors.size();
                states_.Insert(worker.successors[at].data(), worker.hashes[at], depth + 1, worker.tally,
                               worker.idle[at]);
            }
        };
        // A swipe known to move nothing is not made: the state it leaves is stored, so not solved.
        states_.ForEachAt(
            current_.PlacesIn(chunk), chunk, depth, [&](const std::uint64_t* key, unsigned idle) {
                codec_.Unpack(key, worker.state);
                const std::size_t before = made;
                for (std::size_t swipe = 0; swipe < kAllDirections.size(); ++swipe) {
                    if (idle >> swipe & 1) continue;
                    bool againIdle = false;
                    const bool moved =
                        worker.model->Move(worker.state, worker.next, kAllDirections[swipe], againIdle);
                    if (worker.model->IsSolved(worker.next)) {
                        worker.found.Consider(key, static_cast<int>(swipe));
                    } else if (moved) {
                        const std::size_t at = made++ % worker.successors.size();
                        worker.idle[at] = againIdle ? 1u << swipe : 0;
                        codec_.Pack(worker.next, worker.successors[at].data());
                        worker.hashes[at] = states_.Hash(worker.successors[at].data());
                        states_.Prefetch(worker.hashes[at]);
                    }
                }
                store(before - waiting, waiting);
                waiting = made - before;
            });
        store(made - waiting, waiting);
    }

    // The swipes from the start to `solving` (at `depth`) and then its own: each step back is the first
    // state of the layer before, in runs of homes in order and then by key, with a swipe that leads to
    // the state. The runs are short, as the search of a run ends at the first that holds one.
    std::vector<Direction> PathTo(const KeyedSwipe& solving, int depth) {
        constexpr std::size_t kRunHomes = 256;
        std::vector<Direction> moves{kAllDirections[solving.direction]};
        std::vector<std::uint64_t> target = solving.key;
        const std::size_t runs = states_.Homes() / kRunHomes;
        const std::size_t group = 4 * pool_.Workers();
        std::vector<KeyedSwipe> perRun(group);
        std::vector<CellIndex> goal(codec_.StateLength());
        for (int layer = depth - 1; layer >= 0; --layer) {
            codec_.Unpack(target.data(), goal);
            KeyedSwipe back;
            for (std::size_t first = 0; first < runs && !back.Found(); first += group) {
                const std::size_t count = std::min(group, runs - first);
                for (KeyedSwipe& found : perRun) {
                    found.key.resize(codec_.KeyWords());
                    found.direction = -1;
                }
                // A state of a layer every few homes, its swipes mostly ruled out before they are made.
                pool_.Run(
                    count,
                    [&](std::size_t task, std::size_t worker) {
                        const std::size_t begin = (first + task) * kRunHomes;
                        FindSwipeTo(workers_[worker], target.data(), goal, begin, begin + kRunHomes, layer,
                                    perRun[task]);
                    },
                    count * kRunHomes / 16);
                for (std::size_t task = 0; task < count && !back.Found(); ++task) back = perRun[task];
            }
            moves.push_back(kAllDirections[back.direction]);
            target = back.key;
        }
        std::reverse(moves.begin(), moves.end());
        return moves;
    }

    // `goal` is the target state; most states are told apart from its predecessors without a swipe.
    void FindSwipeTo(Worker& worker, const std::uint64_t* target, std::span<const CellIndex> goal,
                     std::size_t begin, std::size_t end, int depth, KeyedSwipe& found) {
        std::vector<std::uint64_t>& key = worker.successors[0];
        states_.ForEachInHomes(begin, end, depth, [&](const std::uint64_t* from) {
            codec_.Unpack(from, worker.state);
            for (std::size_t swipe = 0; swipe < kAllDirections.size(); ++swipe) {
                if (!MayLeadTo(model_, codec_.KeptPieces(), worker.state, goal, kAllDirections[swipe]))
                    continue;
                bool againIdle = false;
                if (!worker.model->Move(worker.state, worker.next, kAllDirections[swipe], againIdle))
                    continue;
                codec_.Pack(worker.next, key.data());
                if (std::equal(key.begin(), key.end(), target)) found.Consider(from, static_cast<int>(swipe));
            }
        });
    }

    void Grow(int depth) {
        states_.Grow(pool_);
        ResetTallies();
        Relocate(depth);
    }

    // After the table was rebuilt: the places of the layer being expanded and of the next.
    void Relocate(int depth) {
        for (Worker& worker : workers_) worker.tally.places.clear();
        Locate(depth, current_);
        Locate(depth + 1, next_);
    }

    void Locate(int depth, Layer& layer) {
        std::vector<std::uint64_t> places;
        states_.PlacesOf(depth, places, layer.counts, pool_);
        std::array<std::vector<std::uint64_t>*, 1> source{&places};
        layer.Gather(source);
    }

    // The next layer becomes the one to expand.
    void EndLayer() {
        std::vector<std::uint64_t> relocated = std::move(next_.places);  // since the table last grew
        std::vector<std::vector<std::uint64_t>*> sources{&relocated};
        for (Worker& worker : workers_) sources.push_back(&worker.tally.places);
        next_.Gather(sources);
        std::swap(current_, next_);
        next_.counts.assign(states_.Chunks(), 0);
        next_.places.clear();
    }

    void ResetTallies() {
        for (Worker& worker : workers_) {
            worker.tally.added = 0;
            worker.tally.perChunk.assign(states_.Chunks(), 0);
            worker.found.direction = -1;
        }
    }

    // Adds the workers' new states to the next layer's counts; their places stay until the layer ends.
    void MergeTallies() {
        for (Worker& worker : workers_) {
            states_.Merge(worker.tally);
            for (std::size_t chunk = 0; chunk < next_.counts.size(); ++chunk)
                next_.counts[chunk] += worker.tally.perChunk[chunk];
            worker.tally.added = 0;
            std::fill(worker.tally.perChunk.begin(), worker.tally.perChunk.end(), 0);
        }
    }

    // The limit is held against the slots, which do not depend on the order of inserts (the side table
    // and the lists of places do, a little), so that it stops every thread count at the same place.
    bool OverMemory() const { return states_.TableBytes() > limits_.MaxMemoryBytes; }
    std::size_t MemoryBytes() const {
        std::size_t bytes = states_.MemoryBytes() + current_.Bytes() + next_.Bytes();
        for (const Worker& worker : workers_) {
            bytes += worker.tally.perChunk.capacity() * sizeof(std::uint32_t) +
                     worker.tally.places.capacity() * sizeof(std::uint64_t);
        }
        return bytes;
    }

    SolveResult Finish(SolveResult::Outcome outcome) {
        result_.Result = outcome;
        result_.StatesSeen = states_.Size();
        result_.MemoryBytes = MemoryBytes();
        return result_;
    }
    bool End(SolveResult::Outcome outcome) {
        Finish(outcome);
        return true;
    }

    SlideModel& model_;
    const SolveLimits& limits_;
    StateCodec codec_;
    StateSet states_;
    WorkerPool pool_;
    std::deque<SlideModel> copies_;  // for the other threads; a deque keeps them in place
    std::vector<Worker> workers_;
    // The layer being expanded, and the counts of the next (whose places the workers hold until it ends).
    Layer current_, next_;
    ProgressClock progress_;
    SolveResult result_;
};

}  // namespace

SolveResult SolveLevel(SlideModel& model, const SolveLimits& limits) {
    return Search(model, limits).Run();
}

std::string FormatMoveLetters(const std::vector<Direction>& moves) {
    std::string text;
    for (Direction move : moves) {
        if (!text.empty()) text += ',';
        text += DirectionLetter(move);
    }
    return text;
}

// Gives the plain numbers that LevelData keeps as its hint order.
std::vector<int> DirectionValues(const std::vector<Direction>& moves) {
    std::vector<int> values;
    for (Direction move : moves) values.push_back(static_cast<int>(move));
    return values;
}
