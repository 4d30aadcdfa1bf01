#pragma once
// The level editor's controller: a palette of piece kinds, presses and strokes on the board's tiles
// that place and erase pieces, test play with real swipes whose moves are recorded as the hint order,
// and saving the board as a level file in the editor's level folder.
//
// The scene provides, by name: "UIRoot" (with "TempEvent", "EditorEvent", the palette "ItemParent",
// the buttons "TestBtn", "BackBtn", "SaveBtn", "AddLevel", the fields "LevelList", "Line", "Column",
// a label "Message" and the question "OverwriteAsk" with its label "OverwriteQuestion" and buttons
// "OverwriteYes" and "OverwriteNo"), the camera object "UICamera", a main camera over the board and
// "LevelInfo".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameCore.h"
#include "board/level/Direction.h"
#include "board/level/ItemType.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class PointerEventData;
class SceneObject;
class UiLabel;
class UiTextField;
}  // namespace engine
class EditorEvent;
class TempTouchEvent;
class Timer;

class LevelsSpanw : public engine::Component {
  public:
    bool SameSpeed = true;
    float mMoveSpeed = 0.05f;  // seconds per cell
    std::unique_ptr<GameCore> mGameCore;
    engine::Ref<TempTouchEvent> mTouch;
    engine::Ref<EditorEvent> mTest;
    engine::Ref<engine::Camera> UICamera;
    ItemType Type = ItemType::Floor;  // the kind chosen in the palette
    engine::Ref<engine::SceneObject> TestBtn;
    engine::Ref<engine::SceneObject> BackBtn;
    engine::Ref<engine::SceneObject> SaveBtn;
    engine::Ref<engine::SceneObject> AddLevelBtn;
    engine::Ref<engine::SceneObject> Palette;  // "ItemParent"
    int Tag = 1;                               // group key of the linked wall being drawn
    std::vector<std::string> mTouchedName;     // cells already drawn in the current stroke
    engine::Ref<engine::UiTextField> LevelList;
    engine::Ref<engine::UiTextField> Line;
    engine::Ref<engine::UiTextField> Column;
    engine::Ref<Timer> mTimer;
    std::vector<int> mOrder;  // Direction values of the moves recorded in test mode
    Direction mDirection = Direction::Up;
    // The button whose click is being handled (the buttons' handlers read its name).
    engine::Ref<engine::SceneObject> mClickedBtn;
    engine::Ref<engine::UiLabel> mMessage;
    engine::Ref<engine::SceneObject> OverwriteAsk;
    engine::Ref<engine::UiLabel> OverwriteQuestion;
    engine::Ref<engine::UiLabel> OverwriteNote;
    bool mEdited = false;            // the board was changed since it was loaded or saved
    int mShownLevel = 0;             // the number of the level last loaded
    std::vector<std::string> mUndo;  // the level text before each press or stroke, newest last

    ~LevelsSpanw() override;
    void Start() override;
    // In test mode the arrow keys and W/A/S/D swipe, as in the game; otherwise Z (also with Ctrl) undoes.
    void Update() override;

    void OnDragEvent(Direction direction);
    void OnStartMove(bool moved);
    void OnMoveEnd(bool moved);
    // The balls met in a test run: the recorded moves are a solution worth saving.
    void OnTestSolved();
    void OnLevelChanged(const std::string& text);
    void OnLevelChanged(int levelIndex);
    void OnClickItemBtn();
    void OnClikBtn();
    void OnDrag(engine::PointerEventData& e);
    void OnClick(engine::PointerEventData& e);

    // A click on a palette button or on one of the editor's buttons, as its click handler makes it.
    void ClickItemButton(engine::SceneObject* button);
    void ClickButton(engine::SceneObject* button);

    // The smallest group key from 1 up that the board does not use yet.
    int NextFreeTag() const;
    // Shows `text` on screen; errors are also logged as errors.
    void ShowMessage(const std::string& text, bool isError);

  private:
    bool FindControls();
    void CreateBoard();
    void WireControls(engine::SceneObject& uiRoot);
    void EnterTestMode();
    void LeaveTestMode();
    void ShowTestMode(bool testing);
    void ShowRecorded();
    // Moves as letters ("U,L,R"), or `whenEmpty`.
    static std::string MoveLetters(const std::vector<int>& order, const char* whenEmpty);
    // A save to make, once an overwrite is confirmed.
    struct PendingSave {
        int LevelIndex = 0;
        std::vector<int> Order;
        std::string OrderNote;  // how the hint order was made, for the message
    };
    // Starts the level folder from the shipped levels when it has none yet.
    void PrepareLevelFolder();
    void SaveLevel();
    // The hint order to save: the recorded moves when they solve the level, else the solver's shortest
    // solution (with a note saying so); none after showing why when the level is faulty or has no
    // solution.
    std::optional<PendingSave> OrderToSave(int levelIndex);
    void WriteLevel(const PendingSave& save);
    // Shows the yes/no box; `answer` runs with the reply.
    void Ask(const std::string& question, const std::string& note, std::function<void(bool yes)> answer);
    void AnswerQuestion(bool yes);
    void AnswerQuestionByKey();
    // Runs `leave` at once on an unchanged board, else once the designer agrees to drop the changes.
    void LeaveEditedLevel(std::function<void()> leave);
    // Presses and strokes changed the board: moves recorded before were played on another layout.
    void OnLayoutEdited();
    // Z or Ctrl+Z outside test mode: the board as it was before the last press or stroke.
    void UndoEdit();
    void AddLevel();
    struct Tile {
        std::string Name;  // "row,column"
        int Row = -1;
        int Column = -1;
    };
    // The background tile the main camera sees under a screen point; none when the ray meets no tile.
    std::optional<Tile> TileAt(engine::Vec2 screenPoint) const;
    bool IsOnBoard(int row, int column) const;
    // The integer in `field`, or none after showing what is wrong (`what` names the action refused).
    std::optional<int> IntegerIn(const engine::UiTextField& field, const char* fieldName, const char* what);
    void ShowPalette();
    bool IsTesting() const;
    std::function<void(bool yes)> mAnswer;  // what the open question's reply does
    int mAskedFrame = -1;                   // the Enter that opened a question does not answer it
    // Fits the main camera to the board between the editor's top and bottom bars.
    void FrameBoard() const;
};
