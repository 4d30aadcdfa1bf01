/*
 * Keeps two pictures of the board, current_ for the layout now and previous_ for the one before
 * the last move that changed something. The core's events drive them: a load starts both afresh,
 * and a move's end shifts current_ into previous_. Undo consumes previous_, turns swipes off,
 * starts the slides and leaves a timer as long as the longest slide to call EndUndo, which turns
 * swipes on again. The handlers added in Start are the ones OnDestroy takes off, and OnChanged
 * fires after the state and the button are up to date.
 */
#include "play/MoveHistory.h"

#include <algorithm>
#include <cstdlib>

#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "play/MiniGame.h"
#include "play/ScreenControls.h"
#include "play/TempTouchEvent.h"
#include "play/TipsItemContainer.h"
#include "services/LevelRecords.h"
#include "sound/Common.h"
#include "tween/Tweens.h"
#include "ui/GameUtils.h"

namespace {

// The undo button sits beside the reset button, at its height, wherever that one is.
constexpr float kUndoLeftOfReset = 100;

}  // namespace

void MoveHistory::Start() {
    game_ = sceneObject()->GetComponent<MiniGame>();
    if (!game_ || !game_->mGameCore) return;
    GameCore& core = *game_->mGameCore;
    core.OnLevelLoaded += MakeHandler(this, &MoveHistory::OnLevelLoaded);
    core.OnMoveEnd += MakeHandler(this, &MoveHistory::OnMoveEnd);
    core.OnFinish += MakeHandler(this, &MoveHistory::OnFinish);
    if (game_->UIroot)
        if (auto* button =
                GameUtils::FindComponentInChildren<engine::UiButton>(game_->UIroot.get(), "UndoBtn")) {
            undoButton_ = button->sceneObject();
            // The Ref is tested when the click arrives, so a click with no component left behind
            // it does nothing.
            button->onClick.AddListener([self = engine::Ref<MoveHistory>(this)] {
                if (self) self->Undo();
            });
        }
    OnLevelLoaded();  // the play screen loaded its level before this started
}

void MoveHistory::OnDestroy() {
    if (!game_ || !game_->mGameCore) return;
    GameCore& core = *game_->mGameCore;
    core.OnLevelLoaded -= MakeHandler(this, &MoveHistory::OnLevelLoaded);
    core.OnMoveEnd -= MakeHandler(this, &MoveHistory::OnMoveEnd);
    core.OnFinish -= MakeHandler(this, &MoveHistory::OnFinish);
}

// Reads game_ and its core unchecked, so callers test them first. Empty piece references are left
// out; IndexX is kept as the row and IndexY as the column, the order SlideBack hands back to
// MoveItemTo.
MoveHistory::Snapshot MoveHistory::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.hintIndex = game_->mIndex;
    for (const GameCore::ItemRef& piece : game_->mGameCore->mMoveableItems)
        if (piece) snapshot.cells.push_back({piece, piece->IndexX, piece->IndexY});
    return snapshot;
}

void MoveHistory::OnLevelLoaded() {
    if (!game_) return;
    // An undo still sliding back (a reset pressed meanwhile) ends with the layout it slid on.
    tween::Tweens::Kill(this);
    // The timer that would have called EndUndo was just killed, so it is called by hand. Otherwise
    // undoing_ would stay true and CanUndo would refuse from then on.
    if (undoing_) EndUndo();
    level_ = game_->mCurrentLevel;
    moves_ = 0;
    previous_.reset();
    current_ = TakeSnapshot();
    RefreshUndoButton();
    if (OnChanged) OnChanged();
}

void MoveHistory::OnMoveEnd(bool moved) {
    if (!game_) return;
    if (!moved) {
        current_.hintIndex = game_->mIndex;  // a hint step that moved nothing is not taken back
        return;
    }
    // current_ still shows the board before this move, so it has to be moved out before the new
    // snapshot replaces it. After two moves previous_ holds the layout after the first, and the
    // starting layout is gone.
    previous_ = std::move(current_);
    current_ = TakeSnapshot();
    moves_ += 1;
    RefreshUndoButton();
    if (OnChanged) OnChanged();
}

// moves_ is recorded as it stands here, so the winning swipe counts only if its OnMoveEnd came
// before.
void MoveHistory::OnFinish() {
    // A solve replayed from the hint order shows the way, not the player's own count.
    if (game_ && !game_->mTipsState) LevelRecords::RecordSolve(level_, moves_);
    RefreshUndoButton();
    if (OnChanged) OnChanged();
}

// Undo relies on this check before it dereferences game_ and previous_. A play screen without a
// swipe detector does not block an undo.
bool MoveHistory::CanUndo() const {
    if (!game_ || !previous_ || undoing_ || game_->mFinish || !game_->CanDrag) return false;
    // Not while a move slides: the board's cells already hold its end.
    return !game_->mTouch || game_->mTouch->mCanMove;
}

void MoveHistory::Undo() {
    if (!CanUndo()) return;
    const Snapshot back = std::move(*previous_);
    // Emptying previous_ is what limits undo to one step: CanUndo refuses until another move fills
    // it.
    previous_.reset();
    undoing_ = true;
    if (game_->mTouch) game_->mTouch->mCanMove = false;
    const float seconds = SlideBack(back);
    // The hint index goes back before the snapshot is taken, because TakeSnapshot copies mIndex
    // into current_.
    RestoreHintSteps(back.hintIndex);
    current_ = TakeSnapshot();
    moves_ = std::max(0, moves_ - 1);
    Common::PlaySoundEffect("Common:slide");
    RefreshUndoButton();
    if (OnChanged) OnChanged();
    // A tween keeps the frames coming while the pieces slide back.
    tween::Tweens::Interval(seconds).SetId(this).OnComplete([self = engine::Ref<MoveHistory>(this)] {
        if (self) self->EndUndo();
    });
}

// Pieces already in place or no longer there are skipped; with nothing to slide the result is 0.
float MoveHistory::SlideBack(const Snapshot& snapshot) {
    GameCore& core = *game_->mGameCore;
    float longest = 0;
    for (const Placement& placement : snapshot.cells) {
        ItemBase* piece = placement.piece.get();
        if (!piece) continue;
        const int cells =
            std::abs(piece->IndexX - placement.row) + std::abs(piece->IndexY - placement.column);
        if (cells == 0) continue;
        // mMoveSpeed is seconds per cell under SameSpeed and seconds per slide otherwise. A piece
        // going from (2,5) to (2,1) crosses 4 cells, so at 0.1 it takes 0.4 s or 0.1 s.
        const float seconds = core.SameSpeed ? static_cast<float>(cells) * core.mMoveSpeed : core.mMoveSpeed;
        core.MoveItemTo(piece, placement.row, placement.column, seconds);
        longest = std::max(longest, seconds);
    }
    return longest;
}

void MoveHistory::RestoreHintSteps(int hintIndex) {
    if (!game_->mTipsState || hintIndex == game_->mIndex) return;
    game_->mIndex = hintIndex;
    TipsItemContainer* strip = game_->mTipsItemContainer.get();
    if (!strip) return;
    const std::vector<int>& order = game_->mGameCore->CurrentTipsOrder;
    // The first overload sets every arrow back to not done, then the loop marks the earlier steps
    // again. For hintIndex 2, arrows 0 and 1 are marked and the last call leaves the pulse on
    // arrow 2; for 0 the loop does nothing and arrow 0 pulses.
    strip->RefrehItemState(order);
    for (int step = 0; step < hintIndex; ++step) strip->RefrehItemState(order, step);
}

void MoveHistory::EndUndo() {
    undoing_ = false;
    if (game_ && game_->mTouch) {
        game_->mTouch->mCanMove = true;
        // A finger held down during the slide is measured afresh, so the distance it covered
        // meanwhile does not count as a swipe.
        game_->mTouch->NeedResetTouchPos = true;
    }
    RefreshUndoButton();
}

void MoveHistory::RefreshUndoButton() {
    if (!undoButton_) return;
    // Looser than CanUndo on purpose of display: the button stays visible while pieces slide, and
    // a press then is refused by Undo itself.
    const bool shown = previous_.has_value() && game_ && !game_->mFinish;
    undoButton_->SetActive(shown);
    auto* rect = undoButton_->GetComponent<engine::UiRect>();
    if (!shown || !rect || !game_->ResetBtn) return;
    const engine::Vec2 reset = game_->ResetBtn->anchoredPosition();
    rect->SetAnchoredPosition({reset.x - kUndoLeftOfReset, reset.y});
}
