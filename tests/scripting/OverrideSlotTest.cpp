/*
 * Checks how override slots are found by class and method name, how a call through a slot reaches
 * the installed script function, and how a bypass guard hides a slot for one check. A slot can be
 * found once it is constructed, so the tests simply declare the slots they need as locals. The
 * recording function keeps the arguments of its last call, which lets a test inspect what came
 * through the slot.
 */
#include "scripting/OverrideSlot.h"

#include <gtest/gtest.h>

namespace {

struct Board {};

class RecordingFunction : public scripting::ScriptFunction {
  public:
    scripting::ScriptValue Call(const std::vector<scripting::ScriptValue>& args) override {
        received = args;
        return scripting::ScriptValue::Bool(true);
    }
    std::vector<scripting::ScriptValue> received;
};

TEST(OverrideSlotTest, FindsEveryOverloadOfAMethodButNotSimilarNames) {
    scripting::OverrideSlot save0{"Board", "__Hotfix0_SaveLevelInfo"};
    scripting::OverrideSlot save1{"Board", "__Hotfix1_SaveLevelInfo"};
    scripting::OverrideSlot saveAll{"Board", "__Hotfix0_SaveLevelInfoAll"};
    scripting::OverrideSlot ctor{"Board", "_c__Hotfix0_ctor"};
    scripting::OverrideSlot other{"Other", "__Hotfix0_SaveLevelInfo"};

    auto found = scripting::OverrideSlot::Find("Board", "SaveLevelInfo");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], &save0);
    EXPECT_EQ(found[1], &save1);
    // Text may also stand before the `__Hotfix0_` part, as in `_c__Hotfix0_ctor`.
    EXPECT_EQ(scripting::OverrideSlot::Find("Board", "ctor"), std::vector<scripting::OverrideSlot*>{&ctor});
}

TEST(OverrideSlotTest, InstalledFunctionReceivesObjectThenArguments) {
    scripting::OverrideSlot slot{"Board", "__Hotfix0_Move"};
    Board board;
    EXPECT_FALSE(slot);
    // Calling an empty slot is allowed and gives nil.
    EXPECT_TRUE(slot(&board, 8).IsNil());

    auto fn = std::make_shared<RecordingFunction>();
    slot.Install(fn);
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot(&board, 8, std::vector<int>{8, 4}).AsBool());
    ASSERT_EQ(fn->received.size(), 3u);
    EXPECT_EQ(fn->received[0].AsObject(), &board);
    EXPECT_EQ(fn->received[0].objectType(), typeid(Board));
    EXPECT_EQ(fn->received[1].AsInt(), 8);
    EXPECT_EQ(fn->received[2].AsList().size(), 2u);
}

TEST(OverrideSlotTest, BypassEmptiesOnlyTheFirstCheckOfItsSlot) {
    scripting::OverrideSlot move{"Board", "__Hotfix0_Move"};
    scripting::OverrideSlot tail{"Board", "__Hotfix0_Tail"};
    move.Install(std::make_shared<RecordingFunction>());
    tail.Install(std::make_shared<RecordingFunction>());
    {
        // Testing a slot as a bool uses up its bypass, so the order of the checks below matters.
        scripting::OverrideSlot::Bypass bypass(&move);
        EXPECT_TRUE(tail) << "other slots are not affected";
        {
            scripting::OverrideSlot::Bypass inner(&tail);
            EXPECT_FALSE(tail);
            EXPECT_TRUE(tail);
        }
        EXPECT_FALSE(move) << "the outer bypass is back once the inner one ends";
        EXPECT_TRUE(move) << "a recursive call reaches the override again";
    }
    { scripting::OverrideSlot::Bypass unused(&move); }
    EXPECT_TRUE(move) << "an unused bypass ends with its guard";
}

}  // namespace
