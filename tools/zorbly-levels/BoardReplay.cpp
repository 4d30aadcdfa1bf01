/*
 * Plays moves on a GameCore as blocking calls. The constructor connects the board's two events to
 * endedMoved_ and finished_; Swipe clears both, starts a move and steps the engine until the end
 * event has filled endedMoved_. A level has to be loaded before the first swipe, and
 * ReplayToSolved continues from whatever layout the board then has.
 */
#include "BoardReplay.h"

#include "board/BoardLevelFiles.h"
#include "board/BoardPrefabs.h"
#include "board/BoardRows.h"
#include "board/GameCore.h"
#include "board/Timer.h"
#include "board/level/LevelFile.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;
// The longest slide is 19 cells of 0.05 s; ten seconds of frames is far beyond any move.
constexpr int kMaxFramesPerMove = 600;

}  // namespace

BoardReplay::BoardReplay() : engine_(std::make_unique<engine::Engine>()) {
    RegisterBoardPrefabs();
    CreateLevelInfo();
    core_ = std::make_unique<GameCore>();
    core_->Init();
    core_->mTimer = engine::SceneObject::Create("BoardTimer")->AddComponent<Timer>();
    core_->SameSpeed = true;
    core_->mMoveSpeed = 0.05f;
    core_->OnMoveEnd += [this](bool moved) { endedMoved_ = moved; };
    core_->OnFinish += [this] { finished_ = true; };
}

// The board is released while the engine it was stepped by still exists.
BoardReplay::~BoardReplay() {
    core_.reset();
    engine_.reset();
}

std::string BoardReplay::Load(const LevelData& level) {
    core_->RemoveAllItems();
    // A move still pending from the previous level must not end on this one.
    core_->mTimer->IsStart = false;
    // The level is written out as level text and applied from that text, so the board is filled by
    // the text loader and not piece by piece here.
    if (std::optional<LevelFileError> error = ApplyLevelText(*core_, WriteLevelText(level)))
        return error->Describe();
    if (core_->mAllItems.size() != level.Pieces.size()) return "the board did not take every piece";
    return {};
}

std::optional<BoardReplay::MoveOutcome> BoardReplay::Swipe(Direction direction) {
    // Both results are cleared before Move, so an end event raised inside the call itself is kept
    // and the loop then steps no frame.
    endedMoved_.reset();
    finished_ = false;
    core_->Move(direction);
    for (int frame = 0; frame < kMaxFramesPerMove && !endedMoved_; ++frame) engine_->Step(kFrameTime);
    if (!endedMoved_) return std::nullopt;
    return MoveOutcome{*endedMoved_, finished_};
}

std::string BoardReplay::ReplayToSolved(const std::vector<Direction>& moves) {
    bool solved = false;
    for (size_t i = 0; i < moves.size(); ++i) {
        const std::optional<MoveOutcome> outcome = Swipe(moves[i]);
        if (!outcome) return "move " + std::to_string(i + 1) + " never ended on the board";
        // Only the last move counts: a list that solves the level and then moves on may fail, and
        // an empty list does fail.
        solved = outcome->Solved;
    }
    return solved ? std::string() : "Order does not solve the level on the board";
}

std::vector<std::string> BoardReplay::Draw() const {
    return DrawBoardRows(*core_);
}
