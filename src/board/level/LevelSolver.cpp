/*
 * Finds a shortest swipe sequence by breadth-first search. States are numbered in the order
 * StateSet stores them, with the start as 0, and parent, arrival and arrivalIdle are indexed by
 * that number. Once a swipe solves the board, PathTo follows the parents back to the start.
 */
#include "board/level/LevelSolver.h"

#include <algorithm>
#include <string>

#include "board/level/StateSet.h"

namespace {

std::vector<Direction> PathTo(std::uint32_t state, Direction last, const std::vector<std::uint32_t>& parent,
                              const std::vector<Direction>& arrival) {
    std::vector<Direction> moves{last};
    // Collects the swipes backwards. If Up led from 0 to 1 and Left from 1 to 4, a final Down
    // gives Down, Left, Up, which is then reversed.
    for (; state != 0; state = parent[state]) moves.push_back(arrival[state]);
    std::reverse(moves.begin(), moves.end());
    return moves;
}

}  // namespace

SolveResult SolveLevel(SlideModel& model, const SolveLimits& limits) {
    SolveResult result;
    const size_t length = model.Pieces().size();
    StateSet states(length);
    // The entries for state 0 are only placeholders that keep the numbering aligned; PathTo stops
    // before reading them.
    std::vector<std::uint32_t> parent{0};
    std::vector<Direction> arrival{Direction::Up};
    // Per state: the swipe that led to it is known to move nothing there. Such a swipe would only
    // give the state itself, which was tested and stored when it was found.
    std::vector<bool> arrivalIdle{false};
    states.Insert(model.InitialState());

    std::vector<CellIndex> next(length);
    size_t layerBegin = 0;
    size_t layerEnd = 1;
    for (int depth = 0; depth < limits.MaxMoves && layerBegin < layerEnd; ++depth) {
        // States of one layer are all the same number of swipes from the start, so the first
        // solution found is a shortest one.
        for (size_t number = layerBegin; number < layerEnd; ++number) {
            ++result.StatesExpanded;
            for (Direction direction : kAllDirections) {
                if (arrivalIdle[number] && arrival[number] == direction) continue;
                bool againIdle = false;
                // Taken anew for every swipe: storing a state may move the stored ones.
                const auto current = states.At(static_cast<std::uint32_t>(number));
                const bool moved = model.Move(current, next, direction, againIdle);
                if (model.IsSolved(next)) {
                    result.Result = SolveResult::Outcome::Solved;
                    result.Moves = PathTo(static_cast<std::uint32_t>(number), direction, parent, arrival);
                    result.StatesSeen = states.Size();
                    return result;
                }
                // Only a new state gets a number, and the three lists must then grow together, or
                // later lookups would mix up states.
                if (!moved || !states.Insert(next).second) continue;
                parent.push_back(static_cast<std::uint32_t>(number));
                arrival.push_back(direction);
                arrivalIdle.push_back(againIdle);
                if (states.Size() >= limits.MaxStates) {
                    result.Result = SolveResult::Outcome::LimitReached;
                    result.StatesSeen = states.Size();
                    return result;
                }
            }
        }
        // Everything stored during this pass forms the next layer.
        layerBegin = layerEnd;
        layerEnd = states.Size();
    }
    result.StatesSeen = states.Size();
    // A layer left over means the move limit ended the search; an empty one means every reachable
    // state was expanded without a solution.
    result.Result =
        layerBegin < layerEnd ? SolveResult::Outcome::LimitReached : SolveResult::Outcome::Unsolvable;
    return result;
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
