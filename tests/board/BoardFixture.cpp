/*
 * Sets up the small world the board tests run in. The constructor registers bare templates under
 * the paths the board loads, puts the display in the scene and makes a timer. MakeBoard builds
 * boards on top of these, so one test can make several boards that share the display and the
 * timer. LevelFromSketch turns drawn rows into pieces, and Draw turns the live pieces back into
 * rows, so whole boards can be compared as text.
 */
#include "board/BoardFixture.h"

#include "board/level/LevelSketch.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/world/MeshRenderer.h"
#include "engine/world/ParticleEffect.h"
#include "engine/world/TrailRenderer.h"

namespace {

using engine::SceneObject;

void AddChild(SceneObject& parent, const char* name) {
    SceneObject::Create(name, &parent.transform());
}

void BuildDisplay(SceneObject& root) {
    for (const char* name : {"BgItemsRoot", "ItemsRoot", "BGRoot"}) AddChild(root, name);
    // BGRoot has to exist before this lookup, since the borders hang below it.
    SceneObject& borders = root.transform().Find("BGRoot")->sceneObject();
    for (const char* name : {"Up", "Down", "Right", "Left"}) AddChild(borders, name);
}

void BuildBall(SceneObject& root) {
    root.transform().SetLocalPosition({0, 0.04f, 0});
    for (const char* name : {"ParticlePos", "ParticlePos1", "ParticlePos2"}) AddChild(root, name);
    SceneObject::Create("Trail", &root.transform())->AddComponent<engine::TrailRenderer>();
}

void RegisterStandIns() {
    using engine::Resources;
    Resources::RegisterTemplate("LevelInfo", BuildDisplay);
    Resources::RegisterTemplate("Prefabs/Bg_01",
                                [](SceneObject& root) { root.AddComponent<engine::MeshRenderer>(); });
    for (const char* wall : {"Prefabs/Wall", "Prefabs/MoveableWall"})
        Resources::RegisterTemplate(wall, [](SceneObject& root) {
            root.transform().SetLocalPosition({0, 0.02f, 0});
        });
    for (const char* ball : {"Prefabs/RedBall_01", "Prefabs/BlueBall_01"})
        Resources::RegisterTemplate(ball, BuildBall);
    for (const char* effect : {"Particles/Prefabs/P_TuoWei_01_Red", "Particles/Prefabs/P_TuoWei_01_Blue",
                               "Particles/Prefabs/P_TuoWei_02_Red", "Particles/Prefabs/P_TuoWei_02_Blue"}) {
        Resources::RegisterTemplate(effect,
                                    [](SceneObject& root) { root.AddComponent<engine::ParticleEffect>(); });
    }
}

}  // namespace

BoardTest::BoardTest() {
    engine::Log::SetPrinting(false);
    RegisterStandIns();
    engine::Resources::Instantiate("LevelInfo")->SetName("LevelInfo");
    timer = SceneObject::Create("BoardTimer")->AddComponent<Timer>();
}

BoardTest::~BoardTest() {
    engine::Log::SetPrinting(true);
}

std::unique_ptr<GameCore> BoardTest::MakeBoard(int line, int column) {
    auto core = std::make_unique<GameCore>(line, column);
    core->Init();
    core->mTimer = timer;
    core->SameSpeed = true;
    core->mMoveSpeed = 0.05f;
    return core;
}

std::unique_ptr<GameCore> BoardTest::MakeBoard(const Drawing& rows) {
    std::string error;
    const std::optional<LevelData> level = LevelFromSketch(rows, &error);
    EXPECT_TRUE(level) << error;
    // The failure is already recorded by now. A 1 by 1 board spares the caller a null pointer, so
    // the test can run on.
    if (!level) return MakeBoard(1, 1);
    auto core = MakeBoard(level->Line, level->Column);
    for (const LevelPiece& piece : level->Pieces)
        core->CreateItem(piece.Type, piece.IndexX, piece.IndexY, piece.Tag);
    return core;
}

char BoardTest::Letter(const ItemBase& item) {
    if (item.Type == ItemType::MutualWall) return static_cast<char>('0' + item.Tag);
    // Indexed by the numeric value of ItemType, so the letters must follow the enum's order.
    // Linked walls are handled above: tag 3 gives '3', but a tag above 9 would run past the
    // digits.
    static constexpr std::string_view kLetters = ".RB#s";
    const auto kind = static_cast<size_t>(item.Type);
    return kind < kLetters.size() ? kLetters[kind] : '?';
}

Drawing BoardTest::Draw(const GameCore& core) {
    Drawing rows(core.Line, std::string(core.Column, '.'));
    // IndexX counts rows from the bottom while a drawing starts at the top: with 3 lines, IndexX 0
    // lands in rows[2]. A later piece in the same cell overwrites an earlier one.
    for (const auto& item : core.mAllItems) rows[core.Line - 1 - item->IndexX][item->IndexY] = Letter(*item);
    return rows;
}

void BoardTest::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine.Step(dt);
}
