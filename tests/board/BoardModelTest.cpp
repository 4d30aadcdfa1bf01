// The board model: construction, cell geometry, screen fit, pieces, joints, removal and tiles.
#include "BoardFixture.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"

namespace {

engine::Vec3 LocalOf(const GameCore::ItemRef& item) {
    return item->transform().localPosition();
}

// Counts joints as children of the pieces' own transforms. This holds only for boards made of
// walls, because a ball brings four children from its template.
int JointCount(const GameCore& core) {
    int joints = 0;
    for (const auto& item : core.mAllItems) joints += item->transform().childCount();
    return joints;
}

}  // namespace

TEST_F(BoardTest, ConstructorsSetTheSizeAndRefuseNonPositiveSizes) {
    EXPECT_EQ(GameCore().Line, 10);
    EXPECT_EQ(GameCore().Column, 10);
    GameCore sized(3, 7);
    EXPECT_EQ(sized.Line, 3);
    EXPECT_EQ(sized.Column, 7);

    // One bad dimension spoils both: the valid 5 is dropped too and the size reads -1 by -1.
    GameCore refused(0, 5);
    EXPECT_EQ(refused.Line, -1);
    EXPECT_EQ(refused.Column, -1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "行列不能小于1"));
}

TEST_F(BoardTest, InitFindsTheDisplayAndBuildsEmptyGrids) {
    auto core = MakeBoard(4, 6);
    ASSERT_TRUE(core->LevelInfo);
    EXPECT_EQ(core->ItemParent->name(), "ItemsRoot");
    EXPECT_EQ(core->BgItemsRoot->name(), "BgItemsRoot");
    ASSERT_EQ(core->mCore.size(), 4u);
    EXPECT_EQ(core->mCore[3].size(), 6u);
    EXPECT_EQ(core->mTypeCore[2][5], ItemType::Floor);
}

// Columns run along x and rows along z, one unit apart, with the board's middle at 0. A cell sits
// at index - (count - 1) / 2, so on the 3 by 6 board row 2, column 1 gives x = 1 - 2.5 = -1.5 and
// z = 2 - 1 = 1.
TEST_F(BoardTest, CellCentresSitOnTheBoardPlaneAroundTheOrigin) {
    struct Case {
        int line, column, x, y;
        float localX, localZ;
    };
    const Case cases[] = {{10, 10, 0, 0, -4.5f, -4.5f},
                          {10, 10, 9, 9, 4.5f, 4.5f},
                          {5, 5, 0, 0, -2, -2},
                          {5, 5, 4, 4, 2, 2},
                          {3, 6, 2, 1, -1.5f, 1}};
    for (const Case& c : cases) {
        auto core = MakeBoard(c.line, c.column);
        core->CreateItem(ItemType::SingleWall, c.x, c.y, -1);
        const engine::Vec3 at = LocalOf(core->mAllItems.back());
        EXPECT_FLOAT_EQ(at.x, c.localX) << c.line << "x" << c.column;
        EXPECT_FLOAT_EQ(at.z, c.localZ) << c.line << "x" << c.column;
        EXPECT_FLOAT_EQ(at.y, 0.02f) << "the template's height is kept";
    }
}

TEST_F(BoardTest, ScreenFitScalesByColumnsAndPlacesTheBorders) {
    struct Case {
        int width, height, line, column;
        float scale;
    };
    // The factor 0.5625 is 1080 / 1920, the shorter side over the longer, so turning the screen
    // changes nothing. The divisor is the column count plus 8: 10 columns give 18 and a scale of
    // 0.9375, 4 columns give 12 and about 1.406. The row count has no part in it.
    const Case cases[] = {{1080, 1920, 10, 10, 0.5625f * 30 / 18},
                          {1920, 1080, 10, 10, 0.5625f * 30 / 18},
                          {1080, 1920, 3, 4, 0.5625f * 30 / 12}};
    for (const Case& c : cases) {
        // The resolution must be set before the board is made, because the fit is worked out while
        // MakeBoard runs.
        engine::Screen::SetResolution(c.width, c.height);
        auto core = MakeBoard(c.line, c.column);
        EXPECT_NEAR(core->LevelInfo->transform().localScale().x, c.scale, 1e-5f);
        engine::Transform* borders = core->LevelInfo->transform().Find("BGRoot");
        // Up and Down move with the row count, Right and Left with the column count. Ten rows put
        // Up at z = 5 + 10 = 15.
        EXPECT_EQ(borders->Find("Up")->localPosition(), (engine::Vec3{0, 0.001f, c.line * 0.5f + 10}));
        EXPECT_EQ(borders->Find("Down")->localPosition(), (engine::Vec3{0, 0.001f, -(c.line * 0.5f + 10)}));
        EXPECT_EQ(borders->Find("Right")->localPosition(), (engine::Vec3{c.column * 0.5f + 10, 0, 0}));
        EXPECT_EQ(borders->Find("Left")->localPosition(), (engine::Vec3{-(c.column * 0.5f + 10), 0, 0}));
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "1080"));
}

TEST_F(BoardTest, PiecesGoToTheirListsAndGrids) {
    // The lower text row is IndexX 0, so the fixed wall is at (1, 0) and the single wall at (1,
    // 1). Only the fixed wall marks mCore; the single wall appears in the kind grid alone, as it
    // can slide away.
    auto core = MakeBoard({"#s.", "R.B"});
    ASSERT_EQ(core->mAllItems.size(), 4u);
    EXPECT_EQ(core->mMoveableItems.size(), 3u) << "the fixed wall does not slide";
    EXPECT_TRUE(core->mCore[1][0]);
    EXPECT_FALSE(core->mCore[1][1]);
    EXPECT_EQ(core->mTypeCore[1][1], ItemType::SingleWall);
    EXPECT_EQ(core->RedBall->IndexY, 0);
    EXPECT_EQ(core->BlueBall->IndexY, 2);
    EXPECT_EQ(core->mAllItems[0]->sceneObject()->transform().parent(), core->ItemParent.get());

    core->CreateItem(ItemType::Floor, 0, 1, -1);
    core->CreateItem(static_cast<ItemType>(9), 0, 1, -1);
    EXPECT_EQ(core->mAllItems.size(), 4u) << "floor and unknown kinds place nothing";
}

// There is at most one live ball of each colour. Asking for a second one reuses the existing
// object and carries its kind grid entry along, so the old cell reads Floor again.
TEST_F(BoardTest, ASecondBallMovesTheFirst) {
    auto core = MakeBoard({"R..", "..."});
    ItemBase* red = core->RedBall.get();
    core->CreateItem(ItemType::RedBall, 0, 2, -1);
    EXPECT_EQ(core->RedBall.get(), red);
    EXPECT_EQ(core->mAllItems.size(), 1u);
    EXPECT_EQ(Draw(*core), (Drawing{"...", "..R"}));
    EXPECT_EQ(core->mTypeCore[1][0], ItemType::Floor);
    EXPECT_EQ(core->mTypeCore[0][2], ItemType::RedBall);

    // Once its object is gone the ball counts as absent and a new one is made.
    engine::Object::DestroyNow(red->sceneObject());
    core->CreateItem(ItemType::RedBall, 1, 1, -1);
    ASSERT_TRUE(core->RedBall);
    EXPECT_NE(core->RedBall.get(), red);
}

TEST_F(BoardTest, LinkedWallsAreJoinedAtTheirSidesAndSquareCorners) {
    struct Case {
        const char* shape;
        std::vector<std::pair<int, int>> cells;  // in creation order
        int joints;
    };
    // Each new wall is joined to the members already beside it, and a corner joint is added when
    // it completes a 2 by 2 square. For the square that is 0 + 1 + 1 + (2 + 1) = 5. The L of three
    // also has two diagonal members, but without the fourth cell they get no corner.
    const Case cases[] = {
        {"pair", {{0, 0}, {0, 1}}, 1},
        {"apart", {{0, 0}, {0, 2}}, 0},
        {"diagonal", {{0, 0}, {1, 1}}, 0},
        {"L of three", {{0, 0}, {0, 1}, {1, 0}}, 2},
        {"L of four", {{0, 0}, {0, 1}, {0, 2}, {1, 0}}, 3},
        {"square", {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 5},  // 4 sides + 1 corner
        {"square last corner first", {{1, 1}, {0, 1}, {1, 0}, {0, 0}}, 5},
    };
    for (const Case& c : cases) {
        // A new board for each shape starts the group of tag 4 empty, so joints from one case
        // cannot count in the next.
        auto core = MakeBoard(3, 3);
        for (auto [x, y] : c.cells) core->CreateItem(ItemType::MutualWall, x, y, 4);
        EXPECT_EQ(JointCount(*core), c.joints) << c.shape;
        EXPECT_EQ(core->MutualWallsDic.at(4).size(), c.cells.size()) << c.shape;
    }
}

TEST_F(BoardTest, JointsSitMidwayAndMoveWithTheNewMember) {
    auto core = MakeBoard(3, 3);
    for (auto [x, y] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
        core->CreateItem(ItemType::MutualWall, x, y, 2);
    const auto& square = core->MutualWallsDic.at(2);
    engine::Transform& last = square.back()->transform();
    // The last wall closes the square and owns three joints: its two sides first, then the corner
    // at index 2. Being its children, they travel with it when it moves.
    ASSERT_EQ(last.childCount(), 3);
    // square[0] is at (0, 0) and the last wall at (1, 1), so their midpoint is the centre of the
    // square. World positions are compared, which already include the display's scale.
    const engine::Vec3 corner = (square[0]->transform().position() + last.position()) * 0.5f;
    const engine::Vec3 cornerJoint = last.GetChild(2)->position();
    EXPECT_NEAR(cornerJoint.x, corner.x, 1e-5f);
    EXPECT_NEAR(cornerJoint.z, corner.z, 1e-5f);
    EXPECT_EQ(last.GetChild(2)->localScale(), engine::Vec3::One());
    EXPECT_FALSE(last.GetChild(2)->sceneObject().GetComponent<ItemBase>())
        << "joints take no part in the rules";
    EXPECT_EQ(core->mMoveableItems.size(), 4u);
}

TEST_F(BoardTest, RemovingOneLinkedWallRemovesItsWholeGroup) {
    auto core = MakeBoard({"112", "R#."});
    // The objects are remembered before the removal because the group's entry in MutualWallsDic
    // goes with it. These references turn false once their object is destroyed.
    std::vector<engine::Ref<engine::SceneObject>> group;
    for (const auto& member : core->MutualWallsDic.at(1)) group.push_back(member->sceneObject());

    core->RemoveItem(1, 1);  // the second member
    EXPECT_EQ(Draw(*core), (Drawing{"..2", "R#."}));
    EXPECT_FALSE(core->MutualWallsDic.contains(1));
    EXPECT_TRUE(core->MutualWallsDic.contains(2));
    // What can still slide is the ball and the wall of tag 2; the fixed wall was never in this
    // list.
    EXPECT_EQ(core->mMoveableItems.size(), 2u);
    // RemoveItem takes pieces off the lists at once but leaves their objects until the frame ends,
    // so one step has to pass before the references are checked.
    engine.Step(0.01f);
    for (const auto& member : group) EXPECT_FALSE(member) << "destroyed at the end of the frame";
}

TEST_F(BoardTest, RemovingPiecesByCellAndAll) {
    auto core = MakeBoard({"#s", "RB"});
    core->RemoveItem(1, 0);
    EXPECT_FALSE(core->mCore[1][0]) << "a removed fixed wall no longer blocks";
    core->RemoveItem(0, 1);
    EXPECT_EQ(Draw(*core), (Drawing{".s", "R."}));
    EXPECT_EQ(core->mTypeCore[0][1], ItemType::BlueBall) << "the kind grid is left as it was";
    core->RemoveItem(0, 1);  // nothing there any more
    EXPECT_EQ(core->mAllItems.size(), 2u);
    engine.Step(0.01f);  // the removed pieces' objects go at the end of the frame

    engine::Ref<engine::SceneObject> red = core->RedBall->sceneObject();
    core->RemoveAllItems();
    EXPECT_TRUE(core->mAllItems.empty());
    EXPECT_TRUE(core->mMoveableItems.empty());
    EXPECT_FALSE(red) << "destroyed at once";
    EXPECT_EQ(core->ItemParent->childCount(), 0);
}

TEST_F(BoardTest, CellsOutsideTheBoardAreRefused) {
    auto core = MakeBoard(2, 2);
    // Valid indices on this board are 0 and 1, so row 2 is one past the top and column -1 one
    // before the left edge.
    core->CreateItem(ItemType::Wall, 2, 0, -1);
    core->CreateItem(ItemType::RedBall, 0, -1, -1);
    EXPECT_TRUE(core->mAllItems.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "outside the board"));
}

TEST_F(BoardTest, NeighboursAreOrthogonalOnly) {
    auto core = MakeBoard({"s.s", ".s.", "s.s"});
    // Finds the piece by its cell and gives null for an empty one. The cells asked for below all
    // hold a piece, once the wall at (1, 2) is added.
    auto at = [&](int x, int y) {
        for (const auto& item : core->mAllItems)
            if (item->IndexX == x && item->IndexY == y) return item.get();
        return static_cast<ItemBase*>(nullptr);
    };
    core->CreateItem(ItemType::SingleWall, 1, 2, -1);
    EXPECT_TRUE(core->NextTo(at(1, 1), at(1, 2)));
    EXPECT_TRUE(core->NextTo(at(1, 2), at(2, 2)));
    EXPECT_FALSE(core->NextTo(at(1, 1), at(2, 2))) << "diagonal";
    EXPECT_FALSE(core->NextTo(at(0, 0), at(0, 2))) << "two apart";
    EXPECT_FALSE(core->NextTo(at(1, 1), at(1, 1))) << "same cell";
}

TEST_F(BoardTest, TilesAreNamedByCellAndReusedAcrossSizes) {
    auto core = MakeBoard(10, 10);
    engine::Transform& tiles = *core->BgItemsRoot;
    ASSERT_EQ(tiles.childCount(), 100);
    // Tiles are laid row by row, so a tile's index is row * columns + column: 3 * 10 + 7 = 37.
    EXPECT_EQ(tiles.GetChild(37)->name(), "3,7");
    EXPECT_FLOAT_EQ(tiles.GetChild(0)->localScale().x, 0.095f);
    EXPECT_FLOAT_EQ(tiles.GetChild(0)->localPosition().y, 0.01f);

    // Changing the size alone does not touch the tiles; InitBg lays them out again. The first nine
    // are renamed and placed for the 3 by 3 grid, so index 8 becomes "2,2" at x = 2 - 1 = 1, and
    // the other 91 are switched off.
    core->Line = 3;
    core->Column = 3;
    core->InitBg();
    ASSERT_EQ(tiles.childCount(), 100) << "tiles are never destroyed";
    int active = 0;
    for (int i = 0; i < tiles.childCount(); ++i) active += tiles.GetChild(i)->sceneObject().activeSelf();
    EXPECT_EQ(active, 9);
    EXPECT_EQ(tiles.GetChild(8)->name(), "2,2");
    EXPECT_FLOAT_EQ(tiles.GetChild(8)->localPosition().x, 1);
    EXPECT_FALSE(tiles.GetChild(9)->sceneObject().activeSelf());
}

TEST_F(BoardTest, SavedCellsComeBackWithoutAnimation) {
    auto core = MakeBoard({"R..s", "#..."});
    core->SaveTempInfo();
    core->Move(Direction::Right);
    // Two short frames let the slide begin, so the cells are restored after a move has been
    // started.
    Frames(2, 0.05f);
    core->ResetTempInfo();
    EXPECT_EQ(Draw(*core), (Drawing{"R..s", "#..."}));
    // One more second of frames gives a leftover animation time to show itself. The ball must stay
    // at column 0 of 4, which is x = 0 - 1.5.
    Frames(20, 0.05f);
    EXPECT_FLOAT_EQ(LocalOf(core->RedBall).x, -1.5f) << "the slide's animation does not carry on";
}
