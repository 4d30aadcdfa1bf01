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
    EXPECT_EQ(scripting::OverrideSlot::Find("Board", "ctor"), std::vector<scripting::OverrideSlot*>{&ctor});
}

TEST(OverrideSlotTest, InstalledFunctionReceivesObjectThenArguments) {
    scripting::OverrideSlot slot{"Board", "__Hotfix0_Move"};
    Board board;
    EXPECT_FALSE(slot);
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

}  // namespace
