/*
 * Pins down when LiteSM calls its callbacks and what happens to a requested transition.
 * SetNextState records a name and the next Update carries it out, except for "None", which stops
 * the machine at once. The fixture logs each callback in order, so a test can compare the whole
 * sequence and also notice calls that should not happen. The last test covers the machine's typed
 * parameter stores, which need no states.
 */
#include "bundles/LiteSM.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A machine with states A, B and C that records every callback as "enter A", "update B", "exit C".
class LiteSMTest : public testing::Test {
  protected:
    LiteSM machine;
    std::vector<std::string> calls;

    void SetUp() override {
        for (const char* name : {"A", "B", "C"}) {
            machine.Add(
                name, [this](LiteState& s) { calls.push_back("enter " + s.Name); },
                [this](LiteState& s) { calls.push_back("update " + s.Name); },
                [this](LiteState& s) { calls.push_back("exit " + s.Name); });
        }
    }
    // The machine has no current state before its first transition and after a stop or Clear, so
    // the null pointer is turned into "none" here.
    std::string Current() const { return machine.CurState() ? machine.CurState()->Name : "none"; }
};

// An Update that changes state does only that: it exits the old state and enters the new one
// without updating either. LoopTimes is therefore 0 after A is entered and 2 after two more calls,
// with TickTime 0.25 + 0.25 = 0.5. The 0.1 passed while switching to C is not counted.
TEST_F(LiteSMTest, TransitionsRunOnTheNextUpdateOneAtATime) {
    machine.Update(0.1f);
    EXPECT_TRUE(calls.empty());
    machine.SetNextState("A");
    EXPECT_EQ(Current(), "none");
    machine.Update(0.1f);
    EXPECT_EQ(Current(), "A");
    EXPECT_EQ(machine.CurState()->LastState, "None");
    EXPECT_EQ(machine.CurState()->LoopTimes, 0);
    machine.Update(0.25f);
    machine.Update(0.25f);
    EXPECT_EQ(machine.CurState()->LoopTimes, 2);
    EXPECT_FLOAT_EQ(machine.CurState()->TickTime, 0.5f);

    machine.SetNextState("B");
    machine.SetNextState("C");  // only the last request is carried out
    machine.Update(0.1f);
    EXPECT_EQ(Current(), "C");
    EXPECT_EQ(machine.CurState()->LastState, "A");
    EXPECT_EQ(machine.CurState()->TickTime, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter A", "update A", "update A", "exit A", "enter C"}));
}

TEST_F(LiteSMTest, RequestingTheCurrentStateCancelsThePendingTransition) {
    machine.SetNextState("A");
    machine.Update(0);
    machine.SetNextState("B");
    machine.SetNextState("A");
    // NextState reads "None" when nothing is pending, so the following Update runs A's update
    // callback instead of a transition.
    EXPECT_EQ(machine.NextState(), "None");
    machine.Update(0);
    EXPECT_EQ(Current(), "A");
    EXPECT_EQ(calls, (std::vector<std::string>{"enter A", "update A"}));
}

TEST_F(LiteSMTest, StoppingExitsAtOnceAndAnIdleStopCallsNothing) {
    machine.SetNextState("None");
    EXPECT_TRUE(calls.empty());
    machine.SetNextState("A");
    machine.Update(0);
    // The exit callback runs inside this call. The Update after it finds no state and adds nothing
    // to the log.
    machine.SetNextState("None");
    EXPECT_EQ(Current(), "none");
    EXPECT_EQ(calls, (std::vector<std::string>{"enter A", "exit A"}));
    machine.Update(0);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(LiteSMTest, LockedMachineTakesNeitherTransitionNorStop) {
    machine.SetNextState("A");
    machine.Update(0);
    machine.SetStateLocked(true);
    machine.SetNextState("B");
    machine.SetNextState("None");
    // Requests made under the lock are dropped, not postponed, which is why B has to be requested
    // again after unlocking.
    EXPECT_EQ(machine.NextState(), "None");
    machine.Update(0);
    EXPECT_EQ(Current(), "A");
    machine.SetStateLocked(false);
    machine.SetNextState("B");
    machine.Update(0);
    EXPECT_EQ(Current(), "B");
}

TEST_F(LiteSMTest, EnterCallbackMayRequestTheNextStateOrStop) {
    LiteSM chain;
    std::vector<std::string> seen;
    chain.Add("First", [&](LiteState& s) {
        seen.push_back("enter First");
        // A request made while entering waits for the next Update, so First is still current when
        // this one returns. The "None" requested by Second takes effect within the same Update,
        // exit callback included.
        s.Performer->SetNextState("Second");
    });
    chain.Add(
        "Second",
        [&](LiteState& s) {
            seen.push_back("enter Second");
            s.Performer->SetNextState("None");
        },
        {}, [&](LiteState&) { seen.push_back("exit Second"); });
    chain.SetNextState("First");
    chain.Update(0);
    EXPECT_EQ(chain.CurState()->Name, "First");
    chain.Update(0);
    EXPECT_EQ(chain.CurState(), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter First", "enter Second", "exit Second"}));
}

TEST_F(LiteSMTest, DuplicateAndUnknownNamesAreErrors) {
    EXPECT_THROW(machine.Add("A", std::make_unique<LiteState>()), std::logic_error);
    machine.SetNextState("A");
    machine.Update(0);
    // An unknown name is accepted here and discovered only by Update. The failed request stays
    // pending, so a second Update throws again, and A is neither exited nor updated.
    machine.SetNextState("Missing");
    EXPECT_THROW(machine.Update(0), std::out_of_range);
    EXPECT_THROW(machine.Update(0), std::out_of_range);
    EXPECT_EQ(Current(), "A");
    EXPECT_EQ(calls, (std::vector<std::string>{"enter A"}));
}

TEST_F(LiteSMTest, ClearForgetsStatesWithoutExitAndKeepsTheRequest) {
    machine.SetNextState("A");
    machine.Update(0);
    machine.SetNextState("B");
    machine.Clear();
    EXPECT_EQ(Current(), "none");
    EXPECT_EQ(machine.NextState(), "B");
    EXPECT_EQ(calls, (std::vector<std::string>{"enter A"}));
    // B is still requested but no longer registered, so the lookup fails.
    EXPECT_THROW(machine.Update(0), std::out_of_range);
}

TEST(LiteSMParamTest, GetReturnsTheDefaultWithoutStoringIt) {
    LiteSM machine;
    EXPECT_EQ(machine.GetIntParam("n", 5), 5);
    // Had the first call stored its default, this one would return 5.
    EXPECT_EQ(machine.GetIntParam("n", 6), 6);
    EXPECT_EQ(machine.SetIntParam("n", 1), 1);
    EXPECT_EQ(machine.SetIntParam("n", 2), 2);
    EXPECT_EQ(machine.GetIntParam("n", 5), 2);
    EXPECT_EQ(machine.GetStringParam("n", "none"), "none");  // each type has its own names
    EXPECT_EQ(machine.GetVec3Param("v"), engine::Vec3());
    EXPECT_EQ(machine.GetGameObjParam("o"), nullptr);
}

}  // namespace
