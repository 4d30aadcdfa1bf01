// The board's templates: the names, descendants and components the board and the editor rely on,
// and a real board played on them.
#include "board/BoardPrefabs.h"

#include <gtest/gtest.h>

#include "board/GameCore.h"
#include "board/Timer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/MeshRenderer.h"
#include "engine/world/ParticleEffect.h"
#include "engine/world/Physics.h"
#include "engine/world/TrailRenderer.h"

namespace {

// Runs on the templates from RegisterBoardPrefabs instead of the bare ones in BoardFixture, so it
// does not derive from BoardTest and sets up its own log capture and engine. Both members exist
// before the constructor body registers anything.
class BoardPrefabsTest : public testing::Test {
  protected:
    BoardPrefabsTest() {
        engine::Log::SetPrinting(false);
        RegisterBoardPrefabs();
    }
    ~BoardPrefabsTest() override { engine::Log::SetPrinting(true); }

    engine::LogCapture log;
    engine::Engine engine;
};

}  // namespace

TEST_F(BoardPrefabsTest, TheDisplayHasItsRootsAndBorders) {
    engine::SceneObject* display = CreateLevelInfo();
    ASSERT_NE(display, nullptr);
    // The display must be reachable by name, and the object found must be the very one that was
    // created.
    EXPECT_EQ(engine::SceneObject::Find("LevelInfo"), display);
    for (const char* root : {"ItemsRoot", "BgItemsRoot", "BGRoot"})
        EXPECT_TRUE(display->transform().Find(root)) << root;
    for (const char* border : {"Up", "Down", "Right", "Left"}) {
        // The path goes through BGRoot, so a border placed directly under the display would not be
        // found.
        engine::Transform* piece = display->transform().Find(std::string("BGRoot/") + border);
        ASSERT_TRUE(piece) << border;
        EXPECT_TRUE(piece->sceneObject().GetComponent<engine::MeshRenderer>()) << border;
    }
}

TEST_F(BoardPrefabsTest, PiecesAndTilesCarryWhatTheBoardUses) {
    for (const char* path : {"Prefabs/Wall", "Prefabs/MoveableWall", "Prefabs/Bg_01", "Prefabs/RedBall_01",
                             "Prefabs/BlueBall_01"}) {
        engine::SceneObject* prefab = engine::Resources::Template(path);
        ASSERT_NE(prefab, nullptr) << path;
        EXPECT_TRUE(prefab->GetComponent<engine::MeshRenderer>()) << path;
        // A piece component already on the template would leave each piece with two of them.
        EXPECT_FALSE(prefab->GetComponent<ItemBase>()) << "the board adds the piece component: " << path;
    }
    EXPECT_TRUE(engine::Resources::Template("Prefabs/Bg_01")->GetComponent<engine::BoxCollider>());
    for (const char* ball : {"Prefabs/RedBall_01", "Prefabs/BlueBall_01"}) {
        engine::Transform& prefab = engine::Resources::Template(ball)->transform();
        for (const char* anchor : {"ParticlePos", "ParticlePos1", "ParticlePos2"})
            EXPECT_TRUE(prefab.Find(anchor)) << ball << " " << anchor;
        // The trail may sit anywhere below the ball, so the search goes through its descendants
        // and not just the ball itself.
        EXPECT_TRUE(prefab.sceneObject().GetComponentInChildren<engine::TrailRenderer>(true)) << ball;
    }
    for (const char* effect : {"Particles/Prefabs/P_TuoWei_01_Red", "Particles/Prefabs/P_TuoWei_01_Blue",
                               "Particles/Prefabs/P_TuoWei_02_Red", "Particles/Prefabs/P_TuoWei_02_Blue"}) {
        ASSERT_NE(engine::Resources::Template(effect), nullptr) << effect;
        EXPECT_TRUE(engine::Resources::Template(effect)->GetComponent<engine::ParticleEffect>()) << effect;
    }
}

// The linked pair already stands against the right edge and cannot slide, so it stops the red ball
// at column 1. The fixed wall at column 2 stops the blue ball at column 1 too. The balls then
// stand one above the other, which ends the level.
TEST_F(BoardPrefabsTest, ARealBoardPlaysAMoveToTheWin) {
    CreateLevelInfo();
    GameCore core(2, 4);  // top row "B.#.", bottom row "R.11"
    core.Init();
    core.mTimer = engine::SceneObject::Create("BoardTimer")->AddComponent<Timer>();
    core.mMoveSpeed = 0.05f;
    core.CreateItem(ItemType::RedBall, 0, 0, -1);
    core.CreateItem(ItemType::MutualWall, 0, 2, 1);
    core.CreateItem(ItemType::MutualWall, 0, 3, 1);
    core.CreateItem(ItemType::Wall, 1, 2, -1);
    core.CreateItem(ItemType::BlueBall, 1, 0, -1);
    bool finished = false;
    // The handler has to be added before the move, or the win would pass unseen.
    core.OnFinish += [&finished] { finished = true; };

    core.Move(Direction::Right);
    // Ten frames of 0.05 make half a second, time enough for a one-cell slide at this move speed
    // to end.
    for (int frame = 0; frame < 10; ++frame) engine.Step(0.05f);
    EXPECT_TRUE(finished);
    EXPECT_EQ(core.RedBall->IndexY, 1);
    EXPECT_EQ(core.BlueBall->IndexY, 1);
    // Pieces are listed in creation order, so index 2 is the second linked wall. The joint belongs
    // to the later member of a pair, as it is made when that one arrives.
    EXPECT_EQ(core.mAllItems[2]->transform().childCount(), 1) << "the linked pair is joined";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << "every template the move needs exists";
}

TEST_F(BoardPrefabsTest, TilesAnswerTheEditorsRayAndShowTheWallGrid) {
    CreateLevelInfo();
    GameCore core(3, 3);
    core.Init();
    core.CreateItem(ItemType::Wall, 1, 2, -1);
    // The colours are refreshed after the wall is placed: a tile under a fixed wall turns red, a
    // free one blue.
    core.RefreshBg();

    engine::Transform* tile = core.BgItemsRoot->Find("1,2");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->sceneObject().GetComponent<engine::MeshRenderer>()->material().color(),
              engine::Color::Red());
    EXPECT_EQ(
        core.BgItemsRoot->Find("1,1")->sceneObject().GetComponent<engine::MeshRenderer>()->material().color(),
        engine::Color::Blue());

    engine::RaycastHit hit;
    // The ray starts 5 units above the tile's world position and points straight down. The name of
    // the tile it hits gives the cell as "row,column".
    const engine::Vec3 above = tile->position() + engine::Vec3{0, 5, 0};
    ASSERT_TRUE(engine::Physics::Raycast({above, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.sceneObject()->name(), "1,2");
}
