// The life of a move: events, the end-of-move timer, the win test, animations and trails.
#include "BoardFixture.h"
#include "engine/SceneObject.h"
#include "engine/world/ParticleEffect.h"
#include "engine/world/TrailRenderer.h"
#include "tween/Ease.h"

namespace {

// Records the board's events in order: "start:1", "end:0", "finish".
struct EventLog {
    // The handlers hold a pointer to this log and are not removed, so it must not be copied and
    // has to live as long as the board can raise events.
    explicit EventLog(GameCore& core) {
        core.OnStartMove +=
            [this](bool moved) { events.push_back(std::string("start:") + (moved ? "1" : "0")); };
        core.OnMoveEnd += [this](bool moved) { events.push_back(std::string("end:") + (moved ? "1" : "0")); };
        core.OnFinish += [this] { events.push_back("finish"); };
    }
    std::vector<std::string> events;
};

int EffectsBelow(const engine::SceneObject* object) {
    return static_cast<int>(object->GetComponentsInChildren<engine::ParticleEffect>(true).size());
}

}  // namespace

TEST_F(BoardTest, MoveEndsAfterTheLongestSlideThenTestsForAWin) {
    auto core = MakeBoard({"R.......B"});  // the blue ball is at the edge; red slides 7
    EventLog events(*core);
    core->Move(Direction::Right);
    EXPECT_EQ(events.events, std::vector<std::string>{"start:1"});
    EXPECT_FLOAT_EQ(timer->DelayTime, 0.35f);

    // 33 frames make 0.33 s and three more 0.36 s, on either side of 0.35 s with a margin, so
    // rounding in the frame sum does not decide the result.
    Frames(33, 0.01f);
    EXPECT_EQ(events.events.size(), 1u) << "not before 7 x 0.05 s";
    Frames(3, 0.01f);
    EXPECT_EQ(events.events, (std::vector<std::string>{"start:1", "end:1", "finish"}));
}

TEST_F(BoardTest, WithoutSameSpeedEverySlideAndTheEndTakeOneStep) {
    auto core = MakeBoard({"R......s"});
    core->SameSpeed = false;
    // Red slides 6 cells, which at the same speed would take 6 x 0.2 = 1.2 s.
    core->mMoveSpeed = 0.2f;
    core->Move(Direction::Right);
    EXPECT_FLOAT_EQ(timer->DelayTime, 0.2f);
}

TEST_F(BoardTest, AMoveThatMovesNothingEndsOnTheNextFrameAndStillTestsForAWin) {
    auto core = MakeBoard({"RB#"});
    EventLog events(*core);
    core->Move(Direction::Right);
    EXPECT_EQ(events.events, std::vector<std::string>{"start:0"});
    // With no slide there is nothing to wait for, so even a frame of 1 ms ends the move; the balls
    // already touch and the win is reported.
    engine.Step(0.001f);
    EXPECT_EQ(events.events, (std::vector<std::string>{"start:0", "end:0", "finish"}));
}

TEST_F(BoardTest, OnlyOrthogonalNeighboursSolveTheLevel) {
    struct Case {
        Drawing board;
        Direction direction;
        bool solved;
    };
    // In the second case red slides right until it is below blue. In the third, blue stops in
    // column 1 before the wall and red is in column 2 one row lower, which does not count. In the
    // last the fixed wall keeps blue three columns away from red.
    const Case cases[] = {
        {{"R..B"}, Direction::Left, true},
        {{"...B", "R..."}, Direction::Right, true},  // same column after the move
        {{"B.#", "..R"}, Direction::Right, false},   // ends diagonal
        {{"R.#B"}, Direction::Left, false},
    };
    for (const Case& c : cases) {
        auto core = MakeBoard(c.board);
        EventLog events(*core);
        core->Move(c.direction);
        Frames(10, 0.1f);
        const bool finished = !events.events.empty() && events.events.back() == "finish";
        EXPECT_EQ(finished, c.solved) << testing::PrintToString(c.board);
    }
}

TEST_F(BoardTest, ASecondMoveCancelsTheFirstMovesEnd) {
    auto core = MakeBoard({"R.....#."});
    EventLog events(*core);
    core->Move(Direction::Right);
    Frames(2, 0.05f);
    // 0.1 s of the first slide's 0.25 s has passed. The new move takes over the end timer, so one
    // end follows two starts.
    core->Move(Direction::Left);  // before the first slide of 5 cells has ended
    Frames(20, 0.05f);
    EXPECT_EQ(events.events, (std::vector<std::string>{"start:1", "start:1", "end:1"}));
}

TEST_F(BoardTest, ABoardGoneBeforeItsMoveEndsCallsNothing) {
    int ended = 0;
    {
        auto core = MakeBoard({"R..."});
        core->OnMoveEnd += [&ended](bool) { ++ended; };
        core->Move(Direction::Right);
    }
    // The fixture's timer outlives the board, so a pending end that still called it would reach a
    // destroyed object.
    Frames(10, 0.1f);
    EXPECT_EQ(ended, 0);
}

TEST_F(BoardTest, IndicesChangeAtOnceAndTheSlideOvershootsByDistance) {
    auto core = MakeBoard({"R....."});
    core->mMoveSpeed = 0.2f;  // 5 cells in 1 s
    core->Move(Direction::Right);
    EXPECT_EQ(core->RedBall->IndexY, 5);
    EXPECT_FLOAT_EQ(core->RedBall->transform().localPosition().x, -2.5f) << "the animation has not run yet";

    engine.Step(0.5f);
    // A row of six is centred on 0, so red runs from -2.5 to 2.5. The overshoot is 8 / (distance +
    // 5), here 0.8; a slide of 1 cell would get 1.33, so longer slides overshoot by a smaller
    // factor.
    const float expected = -2.5f + 5 * tween::Evaluate(tween::Ease::OutBack, 0.5f, 8.0f / (5 + 5));
    EXPECT_NEAR(core->RedBall->transform().localPosition().x, expected, 1e-3f);
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(core->RedBall->transform().localPosition().x, 2.5f);
}

TEST_F(BoardTest, BallsLeaveTrailParticlesAtStartAndEndWallsNone) {
    auto core = MakeBoard({"R.B.s."});
    engine::SceneObject* red = core->RedBall->sceneObject();
    engine::SceneObject* blue = core->BlueBall->sceneObject();
    core->Move(Direction::Right);
    for (engine::SceneObject* ball : {red, blue})
        EXPECT_EQ(EffectsBelow(&ball->transform().Find("ParticlePos1")->sceneObject()), 1);
    // The single wall is the last piece because a sketched row is created from left to right.
    EXPECT_EQ(EffectsBelow(core->mAllItems.back()->sceneObject()), 0) << "the single wall";

    Frames(5, 0.05f);  // the longest slide, 3 cells, has ended
    EXPECT_EQ(EffectsBelow(&red->transform().Find("ParticlePos2")->sceneObject()), 0);
    engine::SceneObject* redBurst = engine::SceneObject::Find("P_TuoWei_02_Red(Clone)");
    ASSERT_NE(redBurst, nullptr) << "left in the world where the ball stopped";
    EXPECT_EQ(redBurst->transform().parent(), nullptr);
    EXPECT_NEAR(redBurst->transform().position().x, red->transform().position().x, 1e-4f);
    EXPECT_NE(engine::SceneObject::Find("P_TuoWei_02_Blue(Clone)"), nullptr);
}

TEST_F(BoardTest, TailShortensTheRedTrailFrameByFrame) {
    auto core = MakeBoard({"R.B"});
    auto* redTrail = core->RedBall->sceneObject()->GetComponentInChildren<engine::TrailRenderer>(true);
    auto* blueTrail = core->BlueBall->sceneObject()->GetComponentInChildren<engine::TrailRenderer>(true);
    redTrail->time = 0.025f;
    timer->StartRoutine(core->Tail());
    EXPECT_NEAR(redTrail->time, 0.015f, 1e-6f) << "the first step runs when the routine starts";
    EXPECT_FLOAT_EQ(blueTrail->time, 0.01f);
    // Each step takes off 0.01, so the time goes from 0.015 to 0.005 and -0.005, where the routine
    // ends. Two frames are enough for that; the other three would bring it to -0.035 if it ran on.
    Frames(5, 0.016f);
    EXPECT_LE(redTrail->time, 0.0f);
    EXPECT_GT(redTrail->time, -0.01f) << "it stops once the time is used up";
}
