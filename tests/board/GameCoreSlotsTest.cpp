// Script overrides: with a function installed in a slot the method hands its call over and skips its
// own body; constructors run their body first.
#include <functional>

#include "BoardFixture.h"
#include "engine/SceneObject.h"

namespace {

using scripting::ScriptValue;

// Keeps a copy of the arguments of each call, so a test can inspect them after the method has
// returned, and answers with one fixed result, a default ScriptValue if none is given.
class RecordingFunction : public scripting::ScriptFunction {
  public:
    explicit RecordingFunction(ScriptValue result = {}) : result_(std::move(result)) {}
    ScriptValue Call(const std::vector<ScriptValue>& args) override {
        calls.push_back(args);
        // The hook runs while the method is still in its call, which lets a test look at the
        // object's state at that moment.
        if (onCall) onCall(args);
        return result_;
    }
    std::vector<std::vector<ScriptValue>> calls;
    std::function<void(const std::vector<ScriptValue>&)> onCall;

  private:
    ScriptValue result_;
};

// Installs a function for the test's duration; slots are static and outlive the test.
class Installed {
  public:
    Installed(scripting::OverrideSlot& slot, std::shared_ptr<RecordingFunction> function)
        : slot_(slot), function(std::move(function)) {
        // The parameter has the member's name and was moved from in the initialiser list, so the
        // plain name would install a null pointer here.
        slot_.Install(this->function);
    }
    // Clears the slot and does not put back an earlier function, so two of these on the same slot
    // must not be nested: the end of the inner one would leave the outer one without effect.
    ~Installed() { slot_.Clear(); }

  private:
    scripting::OverrideSlot& slot_;

  public:
    std::shared_ptr<RecordingFunction> function;
};

// One table row: a slot, a call that reaches the method behind it and the number of arguments
// expected. Each call gets the same board, piece and tile and ignores what it does not need, so
// one loop can drive methods with different signatures.
struct SlotCase {
    scripting::OverrideSlot* slot;
    std::function<void(GameCore&, ItemBase*, engine::Transform*)> call;
    size_t argumentCount;  // after the object itself
};

}  // namespace

// Constructors, NextTo and Tail are left out of the table and have their own tests below. All rows
// share one board, so a body that ran by mistake can show in the state checks after the loop.
TEST_F(BoardTest, EveryMethodHandsItsCallToAnInstalledFunction) {
    auto core = MakeBoard({"R.B"});
    ItemBase* red = core->RedBall.get();
    ItemBase* blue = core->BlueBall.get();
    const SlotCase cases[] = {
        {&GameCore::__Hotfix0_Init, [](GameCore& c, ItemBase*, engine::Transform*) { c.Init(); }, 0},
        {&GameCore::__Hotfix0_InitBg, [](GameCore& c, ItemBase*, engine::Transform*) { c.InitBg(); }, 0},
        {&GameCore::__Hotfix0_ResetSize, [](GameCore& c, ItemBase*, engine::Transform*) { c.ResetSize(); },
         0},
        {&GameCore::__Hotfix0_InitStaticCore,
         [](GameCore& c, ItemBase*, engine::Transform*) { c.InitStaticCore(); }, 0},
        {&GameCore::__Hotfix0_RefreshBg, [](GameCore& c, ItemBase*, engine::Transform*) { c.RefreshBg(); },
         0},
        {&GameCore::__Hotfix0_CreateItem,
         [](GameCore& c, ItemBase*, engine::Transform*) { c.CreateItem(ItemType::Wall, 0, 1, -1); }, 4},
        {&GameCore::__Hotfix0_RemoveItem,
         [](GameCore& c, ItemBase* i, engine::Transform*) { c.RemoveItem(i); }, 1},
        {&GameCore::__Hotfix1_RemoveItem,
         [](GameCore& c, ItemBase*, engine::Transform*) { c.RemoveItem(0, 0); }, 2},
        {&GameCore::__Hotfix0_RemoveAllItems,
         [](GameCore& c, ItemBase*, engine::Transform*) { c.RemoveAllItems(); }, 0},
        {&GameCore::__Hotfix0_ResetTempCore,
         [](GameCore& c, ItemBase*, engine::Transform*) { c.ResetTempCore(1, 0, 0); }, 3},
        {&GameCore::__Hotfix0_SetItemPos,
         [](GameCore& c, ItemBase* i, engine::Transform*) { c.SetItemPos(i, 0, 2); }, 3},
        {&GameCore::__Hotfix1_SetItemPos,
         [](GameCore& c, ItemBase*, engine::Transform* t) { c.SetItemPos(t, 0, 2, 0.5f); }, 4},
        {&GameCore::__Hotfix0_Move,
         [](GameCore& c, ItemBase*, engine::Transform*) { c.Move(Direction::Right); }, 1},
        {&GameCore::__Hotfix0_GetWillMoveDis,
         [](GameCore& c, ItemBase* i, engine::Transform*) { c.GetWillMoveDis(i, Direction::Right); }, 2},
        {&GameCore::__Hotfix0_MoveItem,
         [](GameCore& c, ItemBase* i, engine::Transform*) { c.MoveItem(i, Direction::Right); }, 2},
        {&GameCore::__Hotfix0_MoveItemTo,
         [](GameCore& c, ItemBase* i, engine::Transform*) { c.MoveItemTo(i, 0, 1, 0.1f); }, 4},
        {&GameCore::__Hotfix0_SaveTempInfo,
         [](GameCore& c, ItemBase*, engine::Transform*) { c.SaveTempInfo(); }, 0},
        {&GameCore::__Hotfix0_ResetTempInfo,
         [](GameCore& c, ItemBase*, engine::Transform*) { c.ResetTempInfo(); }, 0},
        {&GameCore::__Hotfix0_LoadLevelInfo,
         [](GameCore& c, ItemBase*, engine::Transform*) { c.LoadLevelInfo(4); }, 1},
        {&GameCore::__Hotfix0_SaveLevelInfo,
         [](GameCore& c, ItemBase*, engine::Transform*) { c.SaveLevelInfo(4, std::nullopt); }, 2},
        {&GameCore::__Hotfix1_SaveLevelInfo,
         [](GameCore& c, ItemBase*, engine::Transform*) { c.SaveLevelInfo(4, 2, 3, std::vector<int>{8}); },
         4},
    };
    // The tile goes to the SetItemPos overload that takes a Transform, called with 0.5f; its y is
    // still 0.01 at the end because that body was replaced.
    engine::Transform* tile = core->BgItemsRoot->GetChild(0);
    for (const SlotCase& c : cases) {
        Installed installed(*c.slot, std::make_shared<RecordingFunction>());
        c.call(*core, red, tile);
        ASSERT_EQ(installed.function->calls.size(), 1u) << c.slot->slotName();
        const auto& args = installed.function->calls[0];
        // The object takes index 0, so CreateItem with its 4 arguments arrives as 5 values.
        ASSERT_EQ(args.size(), c.argumentCount + 1) << c.slot->slotName();
        EXPECT_EQ(args[0].AsObject(), core.get()) << c.slot->slotName();
        EXPECT_EQ(args[0].objectType(), typeid(GameCore)) << c.slot->slotName();
    }
    // No body ran: nothing moved, nothing was created, removed or reset.
    EXPECT_EQ(Draw(*core), (Drawing{"R.B"}));
    EXPECT_EQ(core->mAllItems.size(), 2u);
    EXPECT_EQ(core->Line, 1);
    EXPECT_EQ(core->RedBall.get(), red);
    EXPECT_EQ(core->BlueBall.get(), blue);
    EXPECT_FALSE(timer->IsStart) << "Move armed no timer";
    EXPECT_FLOAT_EQ(tile->localPosition().y, 0.01f);
}

// Three slots are filled at once to show that the two SaveLevelInfo overloads do not share one.
// The values 9, 4 and 5 differ so that swapped arguments would be noticed.
TEST_F(BoardTest, SlotArgumentsFollowTheDeclarationOrder) {
    auto core = MakeBoard({"R.B"});
    Installed move(GameCore::__Hotfix0_Move, std::make_shared<RecordingFunction>());
    Installed save(GameCore::__Hotfix1_SaveLevelInfo, std::make_shared<RecordingFunction>());
    Installed saveBoard(GameCore::__Hotfix0_SaveLevelInfo, std::make_shared<RecordingFunction>());
    core->Move(Direction::Up);
    core->SaveLevelInfo(9, 4, 5, std::vector<int>{8, 2});
    core->SaveLevelInfo(9, std::nullopt);

    // A direction reaches the script as its number, which is 8 for Up.
    EXPECT_EQ(move.function->calls[0][1].AsInt(), 8);
    const auto& args = save.function->calls[0];
    EXPECT_EQ(args[1].AsInt(), 9);
    EXPECT_EQ(args[2].AsInt(), 4);
    EXPECT_EQ(args[3].AsInt(), 5);
    ASSERT_EQ(args[4].AsList().size(), 2u);
    EXPECT_EQ(args[4].AsList()[1].AsInt(), 2);
    // An optional without a value becomes nil and not an empty list, so a script can tell the two
    // apart.
    EXPECT_TRUE(saveBoard.function->calls[0][2].IsNil()) << "an absent order";
}

TEST_F(BoardTest, MethodsWithAResultReturnTheFunctionsResult) {
    auto core = MakeBoard({"R...B"});
    {
        // Three empty cells lie between the balls and the body would answer false, so true has to
        // come from the function.
        Installed nextTo(GameCore::__Hotfix0_NextTo,
                         std::make_shared<RecordingFunction>(ScriptValue::Bool(true)));
        EXPECT_TRUE(core->NextTo(core->RedBall.get(), core->BlueBall.get()));
        EXPECT_EQ(nextTo.function->calls[0][1].AsObject(), core->RedBall.get());
        EXPECT_EQ(nextTo.function->calls[0][2].AsObject(), core->BlueBall.get());
    }
    EXPECT_FALSE(core->NextTo(core->RedBall.get(), core->BlueBall.get())) << "the body again once cleared";

    // A distance of 7 cannot arise in a row of five cells, so it is the function's result.
    Installed distance(GameCore::__Hotfix0_GetWillMoveDis,
                       std::make_shared<RecordingFunction>(ScriptValue::Int(7)));
    EXPECT_EQ(core->GetWillMoveDis(core->RedBall.get(), Direction::Right), 7);

    Installed tail(GameCore::__Hotfix0_Tail, std::make_shared<RecordingFunction>());
    timer->StartRoutine(core->Tail());
    EXPECT_EQ(tail.function->calls.size(), 1u);
}

TEST_F(BoardTest, ConstructorsRunTheirBodyThenTheFunction) {
    int lineSeen = 0;
    auto function = std::make_shared<RecordingFunction>();
    function->onCall = [&lineSeen](const std::vector<ScriptValue>& args) {
        // Argument 0 is the GameCore under construction, which makes the unchecked cast valid.
        // lineSeen starts at 0 and is set during the call, so 3 shows that Line already had its
        // value by then.
        lineSeen = static_cast<GameCore*>(args[0].AsObject())->Line;
    };
    Installed sized(GameCore::_c__Hotfix1_ctor, function);
    // Both constructors are hooked, so the unchanged count at the end shows that the default one
    // does not also run the sized one's function.
    Installed plain(GameCore::_c__Hotfix0_ctor, std::make_shared<RecordingFunction>());

    GameCore core(3, 4);
    ASSERT_EQ(function->calls.size(), 1u);
    EXPECT_EQ(function->calls[0][0].AsObject(), &core);
    EXPECT_EQ(lineSeen, 3) << "the body ran before the function";
    EXPECT_EQ(function->calls[0][1].AsInt(), 3);
    EXPECT_EQ(function->calls[0][2].AsInt(), 4);

    GameCore standard;
    EXPECT_EQ(standard.Line, 10);
    EXPECT_EQ(function->calls.size(), 1u) << "each constructor has its own slot";
}

// Checks both ways: each name finds its number of slots, and the sum equals all slots registered
// for GameCore. Four names with two slots and 17 with one make 25; a slot under an unlisted name
// would raise the registered count alone and fail the last check. A new hooked method or overload
// therefore needs an entry here.
TEST(GameCoreSlots, TheHotfixLoaderFindsEverySlotByMethodName) {
    const std::pair<const char*, size_t> methods[] = {
        {"ctor", 2},          {"SaveLevelInfo", 2}, {"RemoveItem", 2},     {"SetItemPos", 2},
        {"Init", 1},          {"InitBg", 1},        {"ResetSize", 1},      {"InitStaticCore", 1},
        {"LoadLevelInfo", 1}, {"SaveTempInfo", 1},  {"ResetTempInfo", 1},  {"Move", 1},
        {"Tail", 1},          {"MoveItem", 1},      {"CreateItem", 1},     {"RemoveAllItems", 1},
        {"ResetTempCore", 1}, {"NextTo", 1},        {"GetWillMoveDis", 1}, {"MoveItemTo", 1},
        {"RefreshBg", 1}};
    size_t total = 0;
    for (const auto& [method, slots] : methods) {
        EXPECT_EQ(scripting::OverrideSlot::Find("GameCore", method).size(), slots) << method;
        total += slots;
    }
    size_t registered = 0;
    for (const scripting::OverrideSlot* slot : scripting::OverrideSlot::All())
        registered += slot->className() == "GameCore";
    EXPECT_EQ(registered, total) << "no slot without a method";
}
