#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "board/level/SlideModel.h"

// How far a long search has come.
struct SolveProgress {
    std::size_t StatesSeen = 0;
    int Depth = 0;  // swipes from the start of the layer being searched
    std::size_t MemoryBytes = 0;
};

// The cores of the machine: one large search uses them all by default.
std::size_t DefaultSolverThreads();

struct SolveLimits {
    int MaxMoves = 40;                        // longest swipe sequence searched
    std::size_t MaxStates = 10'000'000;       // distinct board states kept before the search gives up
    std::size_t MaxMemoryBytes = 1ull << 30;  // the search gives up once its tables hold more
    std::function<void(const SolveProgress&)> OnProgress;  // called about once a second, if set
    std::size_t Threads = DefaultSolverThreads();          // the same result with any number

    // The usual limits with a move and a state bound of the caller's.
    static SolveLimits Within(int maxMoves, std::size_t maxStates) {
        SolveLimits limits;
        limits.MaxMoves = maxMoves;
        limits.MaxStates = maxStates;
        return limits;
    }
};

struct SolveResult {
    enum class Outcome {
        Solved,
        Unsolvable,    // every reachable state was searched
        LimitReached,  // a limit stopped the search first
    };
    Outcome Result = Outcome::Unsolvable;
    std::vector<Direction> Moves;    // a shortest solving sequence when solved
    std::size_t StatesSeen = 0;      // distinct states stored
    std::size_t StatesExpanded = 0;  // states whose four swipes were tried
    std::size_t MemoryBytes = 0;     // held by the search's tables at its end

    bool IsSolved() const { return Result == Outcome::Solved; }
};

// Breadth-first search over board states for the shortest swipe sequence after which the two balls
// are neighbours, the states of each layer expanded on `Threads` threads. The states are kept without
// the way they were reached: once a solving swipe is found, the path back is found by trying the swipes
// of the layers before again. The layers are taken in batches of the states' places in the table, and
// every choice (which solving swipe, which way back, where a limit stops the search) depends on those
// alone, so the result is the same with any number of threads. A limit is looked at between batches, so
// a search may end a little past it. Swipes that move nothing are never part of the answer, except that
// a board that starts solved is solved by one such swipe (the board is tested after every swipe).
SolveResult SolveLevel(SlideModel& model, const SolveLimits& limits = {});

// The letters of a swipe sequence joined by ",": "U,L,R".
std::string FormatMoveLetters(const std::vector<Direction>& moves);

// The stored values of a swipe sequence: {8, 4, 6}.
std::vector<int> DirectionValues(const std::vector<Direction>& moves);
