/*
 * Checks that a board state packed into 64-bit key words unpacks to the same state, and that two
 * states share a key exactly when they are the same board. Compact keys treat sliding walls as
 * interchangeable and give their cells back sorted; other keys keep the cell of every piece. One
 * helper carries out the round trip for a range of sketched boards, while separate tests cover the
 * key length and pieces that share a cell.
 */
#include "board/level/StateCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "board/level/LevelSketch.h"

namespace {

SlideModel ModelOf(const std::vector<std::string>& rows) {
    return *SlideModel::FromLevel(*LevelFromSketch(rows));
}

// The state with its interchangeable walls' cells sorted, as a key gives it back.
std::vector<CellIndex> Canonical(const SlideModel& model, std::vector<CellIndex> state) {
    std::vector<CellIndex> walls;
    for (size_t piece = 0; piece < state.size(); ++piece)
        if (model.Pieces()[piece].Type == ItemType::SingleWall) walls.push_back(state[piece]);
    std::sort(walls.begin(), walls.end());
    // Hands the sorted cells back to the walls in piece order and leaves other pieces alone: walls
    // on cells 9 and 4 end up on 4 and 9.
    for (size_t piece = 0, wall = 0; piece < state.size(); ++piece)
        if (model.Pieces()[piece].Type == ItemType::SingleWall) state[piece] = walls[wall++];
    return state;
}

// Random placements of the model's pieces on distinct open cells.
std::vector<CellIndex> RandomState(const SlideModel& model, std::mt19937& random) {
    std::vector<CellIndex> open;
    for (int cell = 0; cell < model.Line() * model.Column(); ++cell)
        if (!model.IsFixedWall(model.RowOf(cell), model.ColumnOf(cell)))
            open.push_back(static_cast<CellIndex>(cell));
    std::shuffle(open.begin(), open.end(), random);
    // Takes the first cells of the shuffled list, which needs at least as many open cells as
    // pieces. The board with every cell taken just meets this, with 8 of each.
    return {open.begin(), open.begin() + static_cast<std::ptrdiff_t>(model.Pieces().size())};
}

void ExpectRoundTrips(const SlideModel& model, const std::vector<CellIndex>& state,
                      std::set<std::vector<std::uint64_t>>& keys, std::set<std::vector<CellIndex>>& states) {
    const StateCodec codec(model);
    // Starts with all bits set, so a Pack that leaves the unused high bits as they were is caught
    // below. With 76 bits the second word holds 12, and the 52 above must be zero.
    std::vector<std::uint64_t> key(codec.KeyWords(), ~std::uint64_t{0});
    codec.Pack(state, key.data());
    if (codec.KeyBits() % 64 != 0) {
        EXPECT_EQ(key.back() >> (codec.KeyBits() % 64), 0u) << "bits past the key";
    }
    std::vector<CellIndex> back(state.size());
    codec.Unpack(key.data(), back);
    const std::vector<CellIndex> expected = codec.IsCompact() ? Canonical(model, state) : state;
    ASSERT_EQ(back, expected);
    // One key per state: a new key exactly when the state is new.
    EXPECT_EQ(keys.insert(key).second, states.insert(expected).second);
}

// The largest board, its balls in two corners and `walls` walls spread over it.
std::vector<std::string> LargestBoard(int walls) {
    std::vector<std::string> rows(kMaxBoardSide, std::string(kMaxBoardSide, '.'));
    rows[0][0] = 'R';
    rows[kMaxBoardSide - 1][kMaxBoardSide - 1] = 'B';
    // The row runs from 1 to 18 and then starts over, so no wall lands on the red ball's row.
    for (int wall = 0; wall < walls; ++wall) rows[1 + wall % 18][(wall * 7) % kMaxBoardSide] = 's';
    return rows;
}

TEST(StateCodecTest, KeysComeBackAsTheirStatesAndDifferExactlyWhenTheStatesDo) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool compact;
    };
    const std::vector<Case> cases = {
        {"balls and walls",
         {"R#s....s..", "##..s.....", ".s....s..s", "...s......", "s.....s...", "..s..s...s", ".....s....",
          ".s.s....s.", "......s.##", "s.......#B"},
         true},
        {"no walls", {"R..", ".#.", "..B"}, true},
        {"every cell taken", {"Rss", "s#s", "ssB"}, true},
        {"one ball", {"R.s", "s.."}, true},
        {"linked walls", {"R.11", "s..B", "22.s"}, false},
        // 124 bits, and past the 128 a compact key may take.
        {"largest board", LargestBoard(19), true},
        {"largest board, more walls", LargestBoard(24), false},
    };
    std::mt19937 random(3);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const SlideModel model = ModelOf(test.rows);
        const StateCodec codec(model);
        EXPECT_EQ(codec.IsCompact(), test.compact);
        std::set<std::vector<std::uint64_t>> keys;
        std::set<std::vector<CellIndex>> states;
        ExpectRoundTrips(model, model.InitialState(), keys, states);
        // Small boards make states repeat: two balls on 8 open cells have 8 * 7 = 56 states, so
        // 3000 draws also test that an old state gives its old key.
        for (int i = 0; i < 3000; ++i) ExpectRoundTrips(model, RandomState(model, random), keys, states);
    }
}

TEST(StateCodecTest, CompactKeysAreAsShortAsTheStateCountNeeds) {
    // 94 open cells: two balls and 18 walls on them take 94 * 93 * C(92, 18) keys, just under 2^76.
    const SlideModel large = ModelOf({"R#s....s..", "##..s.....", ".s....s..s", "...s......", "s.....s...",
                                      "..s..s...s", ".....s....", ".s.s....s.", "......s.##", "s.......#B"});
    EXPECT_EQ(StateCodec(large).KeyBits(), 76u);
    // Three open cells, two balls: six states.
    EXPECT_EQ(StateCodec(ModelOf({"R#", "B."})).KeyBits(), 3u);
    // One ball on one open cell has a single state, which needs no bits at all. The six states
    // above need three, as two bits tell only four apart.
    EXPECT_EQ(StateCodec(ModelOf({"R"})).KeyBits(), 0u);
    EXPECT_EQ(StateCodec(ModelOf(LargestBoard(19))).KeyBits(), 124u);
}

TEST(StateCodecTest, PiecesSharingACellKeepACellEach) {
    LevelData level = *LevelFromSketch({"Rs.", "s.B"});
    level.Pieces.push_back(level.Pieces.back());  // a second wall on the last wall's cell
    const SlideModel model = *SlideModel::FromLevel(level);
    const StateCodec codec(model);
    // Compact keys count on a cell of its own for each piece, so this board has to use the plain
    // form, whose result is compared with the unsorted state.
    EXPECT_FALSE(codec.IsCompact());
    std::vector<std::uint64_t> key(codec.KeyWords());
    codec.Pack(model.InitialState(), key.data());
    std::vector<CellIndex> back(model.Pieces().size());
    codec.Unpack(key.data(), back);
    EXPECT_EQ(back, model.InitialState());
}

}  // namespace
