#pragma once
// Takes back the last swipe and counts the swipes of the current attempt.
//
// Undo returns the pieces to the cells they held before the last move that moved something, with
// the same slide; in hint mode the hint step goes back too. One step only: after an undo nothing is
// left to take back until the next move, so a reset (and what it costs) keeps its place. An undo is
// never a try, a reset or a move for the hint button's pulse. Loading a layout (a new level, a hint,
// a reset) starts a new attempt at zero moves with nothing to take back.
//
// Lives beside the play screen on its object, started after it; shows the undo button "UndoBtn"
// below "UIRoot" while there is something to take back.
#include <optional>
#include <vector>

#include "board/GameCore.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "ui/core/Delegates.h"

class MiniGame;

class MoveHistory : public engine::Component {
  public:
    ED_Void OnChanged;  // the move count, the level or what can be undone changed

    void Start() override;
    void OnDestroy() override;

    bool CanUndo() const;
    void Undo();
    // Swipes that moved something since the layout was loaded, less the ones taken back.
    int Moves() const { return moves_; }
    // The level number of the layout on the board.
    int Level() const { return level_; }

  private:
    struct Placement {
        GameCore::ItemRef piece;
        int row = -1;
        int column = -1;
    };
    struct Snapshot {
        std::vector<Placement> cells;
        int hintIndex = 0;  // the next hint step when the board looked like this
    };

    Snapshot TakeSnapshot() const;
    void OnLevelLoaded();
    void OnMoveEnd(bool moved);
    void OnFinish();
    // Slides every piece back to its cell in `snapshot`; the seconds the longest slide takes.
    float SlideBack(const Snapshot& snapshot);
    void RestoreHintSteps(int hintIndex);
    void EndUndo();
    void RefreshUndoButton();

    engine::Ref<MiniGame> game_;
    engine::Ref<engine::SceneObject> undoButton_;
    Snapshot current_;
    std::optional<Snapshot> previous_;
    int moves_ = 0;
    int level_ = 0;
    bool undoing_ = false;
};
