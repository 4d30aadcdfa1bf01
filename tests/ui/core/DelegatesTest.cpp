/*
 * Exercises the delegate types of the UI core: adding targets with += or Add, calling them in
 * order, taking the last result, removing by value or by ticket, and testing for emptiness.
 * Targets report by appending to the shared `calls` list, which the fixture clears before each
 * test, so a test can compare the whole list and catch both a wrong order and an extra call.
 * Closures have no value to compare, so removing one needs the ticket that Add returned.
 */
#include "ui/core/Delegates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> calls;

struct Listener {
    std::string name;
    void OnMove(bool moved) { calls.push_back(name + (moved ? ":moved" : ":still")); }
    int Double(int i) const { return 2 * i; }
};

void FreeOnMove(bool) {
    calls.push_back("free");
}
int PlusOne(int i) {
    return i + 1;
}

class DelegatesTest : public testing::Test {
  protected:
    void SetUp() override { calls.clear(); }
};

}  // namespace

TEST_F(DelegatesTest, CallsEveryTargetInTheOrderAdded) {
    Listener a{"a"}, b{"b"};
    ED_1Param<bool> onMove;
    onMove += MakeHandler(&b, &Listener::OnMove);
    onMove += &FreeOnMove;
    onMove += [](bool) { calls.push_back("closure"); };
    onMove += MakeHandler(&a, &Listener::OnMove);
    onMove(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:moved", "free", "closure", "a:moved"}));
}

TEST_F(DelegatesTest, ResultIsTheLastTargetsAndEmptyGivesTheDefault) {
    Listener listener;
    ED_1Param_Return<int, int> compute;
    EXPECT_EQ(compute(5), 0);
    compute += MakeHandler(&listener, &Listener::Double);
    compute += &PlusOne;
    // Both targets get the original 5. Double's 10 is dropped and PlusOne gives 6; passing results
    // along would have given 11.
    EXPECT_EQ(compute(5), 6);
    compute -= &PlusOne;
    EXPECT_EQ(compute(5), 10);
    ED_Bool_I accept = [](int i) { return i > 2; };
    EXPECT_TRUE(accept(3));
}

TEST_F(DelegatesTest, RemovesTheSameTargetByValue) {
    Listener a{"a"}, b{"b"};
    ED_Void_B onMove;
    onMove += MakeHandler(&a, &Listener::OnMove);
    onMove += MakeHandler(&b, &Listener::OnMove);
    onMove += MakeHandler(&a, &Listener::OnMove);
    onMove -= MakeHandler(&a, &Listener::OnMove);  // the most recent of the two
    onMove(false);
    // Removing the earlier entry instead would leave b before a, so this order shows which of the
    // two went.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:still", "b:still"}));
    Listener other{"other"};
    EXPECT_FALSE(onMove.Remove(MakeHandler(&other, &Listener::OnMove)));  // same method, other object
    EXPECT_FALSE(onMove.Remove(&FreeOnMove));
    EXPECT_EQ(onMove.Count(), 2u);
}

TEST_F(DelegatesTest, ClosuresAreRemovedByTheirTicket) {
    ED_Void onFinish;
    auto first = onFinish.Add([] { calls.push_back("first"); });
    onFinish += [] { calls.push_back("second"); };
    EXPECT_TRUE(onFinish.Remove(first));
    EXPECT_FALSE(onFinish.Remove(first));
    onFinish();
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(DelegatesTest, EmptinessIsTestable) {
    ED_Void none;
    ED_Void fromNull = nullptr;
    ED_Void one = [] {};
    EXPECT_FALSE(none);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(fromNull);
    EXPECT_TRUE(one);
    one.Clear();
    EXPECT_FALSE(one);
    // An empty std::function must count as no target, since calling one throws
    // std::bad_function_call.
    ED_Void_S empty = std::function<void(std::string)>();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(DelegatesTest, ChangesDuringACallApplyFromTheNextCall) {
    ED_Void onFinish;
    ED_Void::Ticket self = 0;
    // The closure captures `self` by reference because the ticket exists only once Add has
    // returned.
    self = onFinish.Add([&] {
        calls.push_back("once");
        onFinish.Remove(self);
        onFinish += [] { calls.push_back("later"); };
    });
    onFinish += [] { calls.push_back("always"); };
    onFinish();
    // The self-removal does not make the running call skip the next target, and the closure added
    // meanwhile waits.
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "always"}));
    onFinish();
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always", "later"}));
}
