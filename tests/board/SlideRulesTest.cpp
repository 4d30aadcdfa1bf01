// One swipe on small boards: where every piece ends, and whether anything moved.
#include <random>

#include "BoardFixture.h"
#include "board/level/LevelSketch.h"
#include "board/level/SlideModel.h"

namespace {

struct SlideCase {
    const char* name;
    Drawing before;
    Direction direction;
    Drawing after;
    bool moved;
};

const SlideCase kSlideCases[] = {
    // The wall stops first and then the ball stops behind it.
    {"BallStopsBehindSingleWallThatStopsAtFixedWall", {"R.s..#"}, Direction::Right, {"...Rs#"}, true},
    {"WithoutTheFixedWallBothReachTheEdge", {"R.s..."}, Direction::Right, {"....Rs"}, true},
    {"BallAtTheEdgeStaysTheOtherSlidesUpToIt", {"R..B"}, Direction::Left, {"RB.."}, true},
    {"ChainOfThreeSlidesAsOne", {"RsB..."}, Direction::Right, {"...RsB"}, true},
    {"ChainOfThreeStopsAtFixedWall", {"R.s.B..#."}, Direction::Right, {"....RsB#."}, true},
    // Row 0 could slide 3 but the member in row 1 stops after 1.
    {"LinkedGroupSlidesByItsSmallestDistance", {"1.#.", "1..."}, Direction::Right, {".1#.", ".1.."}, true},
    {"LinkedPairInOneColumnSlidesDown",
     {"1", "1", ".", ".", ".", "."},
     Direction::Down,
     {".", ".", ".", ".", "1", "1"},
     true},
    // A member's own group member is the piece ahead of it.
    {"OwnGroupMemberAheadIsNoObstacle", {"11.."}, Direction::Right, {"..11"}, true},
    {"OwnGroupMemberAheadStopsAtWallTogether", {"11.#"}, Direction::Right, {".11#"}, true},
    // The ball's blocker belongs to a group whose other member cannot move.
    {"BallBlockedByLinkedGroup", {"R.1..", "..1#."}, Direction::Right, {".R1..", "..1#."}, true},
    // a is behind b in the top row and b behind a in the bottom row: a cannot move, b slides 2.
    {"TwoLinkedGroupsBlockingEachOther", {"1.2..", "2..1#"}, Direction::Right, {"1...2", "..21#"}, true},
    {"UpIncreasesTheRow", {".", "s", "R"}, Direction::Up, {"s", "R", "."}, true},
    {"FixedWallsNeverMove", {"#R.", "..#"}, Direction::Left, {"#R.", "..#"}, false},
    {"NothingCanMove", {"R#B"}, Direction::Right, {"R#B"}, false},
};

void PrintTo(const SlideCase& slide, std::ostream* out) {
    *out << slide.name;
}

class SlideRulesTest : public BoardTest, public testing::WithParamInterface<SlideCase> {};

}  // namespace

TEST_P(SlideRulesTest, PiecesEndWhereTheRulesSay) {
    const SlideCase& slide = GetParam();
    auto core = MakeBoard(slide.before);
    std::vector<bool> started;
    core->OnStartMove += [&started](bool moved) { started.push_back(moved); };

    core->Move(slide.direction);

    EXPECT_EQ(Draw(*core), slide.after);
    EXPECT_EQ(started, std::vector<bool>{slide.moved});
}

INSTANTIATE_TEST_SUITE_P(Cases, SlideRulesTest, testing::ValuesIn(kSlideCases),
                         [](const testing::TestParamInfo<SlideCase>& info) { return info.param.name; });

TEST_F(BoardTest, LinkedGroupMembersAllGetTheGroupDistance) {
    auto core = MakeBoard({"1.#.", "1..."});
    core->Move(Direction::Right);
    for (const auto& member : core->MutualWallsDic.at(1)) EXPECT_EQ(member->MoveDis, 1);
}

TEST_F(BoardTest, AnUnknownDirectionMovesNothing) {
    auto core = MakeBoard({"R..s"});
    core->Move(static_cast<Direction>(5));
    EXPECT_EQ(Draw(*core), (Drawing{"R..s"}));
    for (const auto& piece : core->mMoveableItems) EXPECT_EQ(piece->MoveDis, -1);
}

// Random boards played on the scene board and on the compact slide model must agree move by move.
TEST_F(BoardTest, AgreesWithTheCompactSlideModelOnRandomBoards) {
    std::mt19937 random(20240611);
    const std::string kinds = "....#sRB112";
    for (int round = 0; round < 40; ++round) {
        Drawing rows(2 + random() % 5, std::string(2 + random() % 5, '.'));
        bool hasRed = false, hasBlue = false;
        for (std::string& row : rows) {
            for (char& cell : row) {
                const char kind = kinds[random() % kinds.size()];
                if ((kind == 'R' && hasRed) || (kind == 'B' && hasBlue)) continue;
                hasRed |= kind == 'R';
                hasBlue |= kind == 'B';
                cell = kind;
            }
        }
        auto core = MakeBoard(rows);
        std::optional<SlideModel> model = SlideModel::FromLevel(*LevelFromSketch(rows));
        ASSERT_TRUE(model);
        std::vector<CellIndex> state = model->InitialState();

        for (int move = 0; move < 6; ++move) {
            const Direction direction = kAllDirections[random() % 4];
            core->Move(direction);
            model->Move(state, direction);
            ASSERT_EQ(core->mMoveableItems.size(), state.size());
            for (size_t i = 0; i < state.size(); ++i) {
                const ItemBase& piece = *core->mMoveableItems[i];
                ASSERT_EQ(model->Cell(piece.IndexX, piece.IndexY), state[i])
                    << "round " << round << " move " << move << " piece " << i;
            }
        }
    }
}
