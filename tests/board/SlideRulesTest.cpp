// One swipe on small boards: where every piece ends, and whether anything moved.
#include <random>

#include "BoardFixture.h"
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
    {"LinkedGroupSlidesByItsSmallestDistance", {"a.#.", "a..."}, Direction::Right, {".a#.", ".a.."}, true},
    {"LinkedPairInOneColumnSlidesDown",
     {"a", "a", ".", ".", ".", "."},
     Direction::Down,
     {".", ".", ".", ".", "a", "a"},
     true},
    // A member's own group member is the piece ahead of it.
    {"OwnGroupMemberAheadIsNoObstacle", {"aa.."}, Direction::Right, {"..aa"}, true},
    {"OwnGroupMemberAheadStopsAtWallTogether", {"aa.#"}, Direction::Right, {".aa#"}, true},
    // The ball's blocker belongs to a group whose other member cannot move.
    {"BallBlockedByLinkedGroup", {"R.a..", "..a#."}, Direction::Right, {".Ra..", "..a#."}, true},
    // a is behind b in the top row and b behind a in the bottom row: a cannot move, b slides 2.
    {"TwoLinkedGroupsBlockingEachOther", {"a.b..", "b..a#"}, Direction::Right, {"a...b", "..ba#"}, true},
    {"UpIncreasesTheRow", {".", "s", "R"}, Direction::Up, {"s", "R", "."}, true},
    {"FixedWallsNeverMove", {"#R.", "..#"}, Direction::Left, {"#R.", "..#"}, false},
    {"NothingCanMove", {"R#B"}, Direction::Right, {"R#B"}, false},
};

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
    auto core = MakeBoard({"a.#.", "a..."});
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
    const std::string kinds = "....#sRBaab";
    for (int round = 0; round < 40; ++round) {
        const int line = 2 + static_cast<int>(random() % 5);
        const int column = 2 + static_cast<int>(random() % 5);
        LevelData level{line, column, std::nullopt, {}};
        bool hasRed = false, hasBlue = false;
        for (int x = 0; x < line; ++x) {
            for (int y = 0; y < column; ++y) {
                const char kind = kinds[random() % kinds.size()];
                if ((kind == 'R' && hasRed) || (kind == 'B' && hasBlue) || kind == '.') continue;
                hasRed |= kind == 'R';
                hasBlue |= kind == 'B';
                const ItemType type = kind == '#'   ? ItemType::Wall
                                      : kind == 's' ? ItemType::SingleWall
                                      : kind == 'R' ? ItemType::RedBall
                                      : kind == 'B' ? ItemType::BlueBall
                                                    : ItemType::MutualWall;
                level.Pieces.push_back({type, x, y, type == ItemType::MutualWall ? kind - 'a' + 1 : -1});
            }
        }
        auto core = MakeBoard(line, column);
        for (const LevelPiece& piece : level.Pieces)
            core->CreateItem(piece.Type, piece.IndexX, piece.IndexY, piece.Tag);
        std::optional<SlideModel> model = SlideModel::FromLevel(level);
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
