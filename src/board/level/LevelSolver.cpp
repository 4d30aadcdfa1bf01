#include "board/level/LevelSolver.h"

#include <algorithm>
#include <chrono>
#include <string>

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

}  // namespace

SolveResult SolveLevel(SlideModel& model, const SolveLimits& limits) {
    SolveResult result;
    const size_t length = model.Pieces().size();
    SearchTables tables(length, static_cast<size_t>(model.Line() * model.Column()));
    StateSet& states = tables.states;
    states.Insert(model.InitialState());
    ProgressClock progress(limits);
    auto finish = [&](SolveResult::Outcome outcome) {
        result.Result = outcome;
        result.StatesSeen = states.Size();
        result.MemoryBytes = tables.MemoryBytes();
        return result;
    };

    std::vector<CellIndex> current(length), next(length);
    size_t layerBegin = 0;
    size_t layerEnd = 1;
    for (int depth = 0; depth < limits.MaxMoves && layerBegin < layerEnd; ++depth) {
        for (size_t number = layerBegin; number < layerEnd; ++number) {
            ++result.StatesExpanded;
            progress.Tick(tables, depth);
            states.Read(static_cast<std::uint32_t>(number), current);
            for (Direction direction : kAllDirections) {
                if (tables.arrivalIdle[number] && static_cast<Direction>(tables.arrival[number]) == direction)
                    continue;
                bool againIdle = false;
                const bool moved = model.Move(current, next, direction, againIdle);
                if (model.IsSolved(next)) {
                    result.Moves =
                        PathTo(static_cast<std::uint32_t>(number), direction, tables.parent, tables.arrival);
                    return finish(SolveResult::Outcome::Solved);
                }
                if (!moved || !states.Insert(next).second) continue;
                tables.parent.push_back(static_cast<std::uint32_t>(number));
                tables.arrival.push_back(static_cast<std::uint8_t>(direction));
                tables.arrivalIdle.push_back(againIdle);
                if (states.Size() >= limits.MaxStates || tables.MemoryBytes() > limits.MaxMemoryBytes)
                    return finish(SolveResult::Outcome::LimitReached);
            }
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
