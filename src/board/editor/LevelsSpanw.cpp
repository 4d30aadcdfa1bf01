// The editor's set-up, palette, buttons, test mode and messages.
#include "board/editor/LevelsSpanw.h"

#include "board/Timer.h"
#include "board/editor/EditorEvent.h"
#include "board/level/LevelSolver.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiTextField.h"
#include "engine/world/Camera.h"
#include "play/PlayKeyboard.h"
#include "play/TempTouchEvent.h"
#include "sound/Common.h"
#include "ui/GameUtils.h"

namespace {

constexpr engine::Color kErrorColor(0.86f, 0.18f, 0.22f);
constexpr engine::Color kInfoColor(0.24f, 0.13f, 0.39f);

// Accepts a null root, so with UIRoot missing each lookup still logs its own name and returns
// null.
engine::SceneObject* FindBelow(engine::SceneObject* root, const char* name) {
    engine::SceneObject* found = root ? GameUtils::FindGameObjectByNameInAllChildren(root, name) : nullptr;
    if (!found) engine::Log::Error(std::string("LevelsSpanw: no object \"") + name + "\" below UIRoot");
    return found;
}

// Logs one error per problem: a missing object is reported by FindBelow, and only an object
// without a T is reported here.
template <class T>
T* FindComponentBelow(engine::SceneObject* root, const char* name) {
    engine::SceneObject* object = FindBelow(root, name);
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (object && !component)
        engine::Log::Error(std::string("LevelsSpanw: \"") + name + "\" is not the right control");
    return component;
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

LevelsSpanw::~LevelsSpanw() = default;

// The order matters. The later steps use the controls without testing them, so a failed search
// ends the set-up; the board must exist before its events are wired and before level 1 is loaded
// into it; and the level folder is prepared ahead of that first load.
void LevelsSpanw::Start() {
    if (!FindControls()) return;
    CreateBoard();
    mTouch->OnDragCallBack += MakeHandler(this, &LevelsSpanw::OnDragEvent);
    // The editor opens in edit mode: IsTesting reads this object's active state.
    mTouch->sceneObject()->SetActive(false);
    mTest->OnDragCallBack += [this](engine::PointerEventData& e) { OnDrag(e); };
    mTest->OnClickCallBack += [this](engine::PointerEventData& e) { OnClick(e); };
    WireControls(*engine::SceneObject::Find("UIRoot"));
    PrepareLevelFolder();
    OnLevelChanged(1);
    ShowPalette();
}

// Looks up the controls without stopping at the first failure, so one run logs the missing ones
// together. The two surfaces get their event components here, at run time; the other controls must
// already carry theirs.
bool LevelsSpanw::FindControls() {
    engine::SceneObject* uiRoot = engine::SceneObject::Find("UIRoot");
    if (!uiRoot) engine::Log::Error("LevelsSpanw: no UIRoot");
    engine::SceneObject* uiCamera = engine::SceneObject::Find("UICamera");
    UICamera = uiCamera ? uiCamera->GetComponent<engine::Camera>() : nullptr;
    if (!UICamera) engine::Log::Error("LevelsSpanw: no camera on UICamera");
    engine::SceneObject* touchSurface = FindBelow(uiRoot, "TempEvent");
    engine::SceneObject* editSurface = FindBelow(uiRoot, "EditorEvent");
    if (touchSurface) mTouch = touchSurface->AddComponent<TempTouchEvent>();
    if (editSurface) mTest = editSurface->AddComponent<EditorEvent>();
    TestBtn = FindBelow(uiRoot, "TestBtn");
    BackBtn = FindBelow(uiRoot, "BackBtn");
    SaveBtn = FindBelow(uiRoot, "SaveBtn");
    AddLevelBtn = FindBelow(uiRoot, "AddLevel");
    Palette = FindBelow(uiRoot, "ItemParent");
    LevelList = FindComponentBelow<engine::UiTextField>(uiRoot, "LevelList");
    Line = FindComponentBelow<engine::UiTextField>(uiRoot, "Line");
    Column = FindComponentBelow<engine::UiTextField>(uiRoot, "Column");
    mMessage = FindComponentBelow<engine::UiLabel>(uiRoot, "Message");
    OverwriteAsk = FindBelow(uiRoot, "OverwriteAsk");
    OverwriteQuestion = FindComponentBelow<engine::UiLabel>(uiRoot, "OverwriteQuestion");
    OverwriteNote = FindComponentBelow<engine::UiLabel>(uiRoot, "OverwriteNote");
    // The reply buttons are not kept in fields. They are checked here because WireControls looks
    // them up again and uses them untested. This lookup runs only when the rest was found, so
    // their absence is logged last.
    return uiRoot && UICamera && mTouch && mTest && TestBtn && BackBtn && SaveBtn && AddLevelBtn &&
           LevelList && Line && Column && mMessage && OverwriteAsk && OverwriteQuestion && OverwriteNote &&
           Palette && FindBelow(uiRoot, "OverwriteYes") && FindBelow(uiRoot, "OverwriteNo");
}

// Makes a board of 5 by 5 and connects it to the handlers that record a test run. The board also
// gets this component's timer and speed settings, so they must be set before Start to take effect
// here.
void LevelsSpanw::CreateBoard() {
    mTimer = sceneObject()->AddComponent<Timer>();
    mGameCore = std::make_unique<GameCore>(5, 5);
    mGameCore->Init();
    mGameCore->OnStartMove += MakeHandler(this, &LevelsSpanw::OnStartMove);
    mGameCore->OnMoveEnd += MakeHandler(this, &LevelsSpanw::OnMoveEnd);
    mGameCore->OnFinish += MakeHandler(this, &LevelsSpanw::OnTestSolved);
    mGameCore->SameSpeed = SameSpeed;
    mGameCore->mMoveSpeed = mMoveSpeed;
    mGameCore->mTimer = mTimer;
}

void LevelsSpanw::WireControls(engine::SceneObject& uiRoot) {
    for (engine::UiButton* button : Palette->GetComponentsInChildren<engine::UiButton>(true)) {
        engine::Ref<engine::SceneObject> object(button->sceneObject());
        // Each listener holds its own button object, so the shared handler can tell by name which
        // one was clicked.
        button->onClick.AddListener([this, object] { ClickItemButton(object.get()); });
    }
    const engine::Ref<engine::SceneObject> yes(
        GameUtils::FindGameObjectByNameInAllChildren(&uiRoot, "OverwriteYes"));
    const engine::Ref<engine::SceneObject> no(
        GameUtils::FindGameObjectByNameInAllChildren(&uiRoot, "OverwriteNo"));
    // An object without a button component is logged and skipped; the rest still get their
    // listeners.
    for (const engine::Ref<engine::SceneObject>& object : {TestBtn, BackBtn, SaveBtn, AddLevelBtn, yes, no}) {
        auto* button = object->GetComponent<engine::UiButton>();
        if (!button) {
            engine::Log::Error("LevelsSpanw: \"" + object->name() + "\" is not a button");
            continue;
        }
        button->onClick.AddListener([this, object] { ClickButton(object.get()); });
    }
    LevelList->onEndEdit.AddListener([this](const std::string& text) { OnLevelChanged(text); });
}

// Sets mClickedBtn first, because the handler takes no argument and reads the button from there.
void LevelsSpanw::ClickItemButton(engine::SceneObject* button) {
    mClickedBtn = button;
    OnClickItemBtn();
}

void LevelsSpanw::ClickButton(engine::SceneObject* button) {
    mClickedBtn = button;
    OnClikBtn();
}

void LevelsSpanw::OnClickItemBtn() {
    if (!mClickedBtn) return;
    // A button whose name is no piece kind leaves the chosen kind as it was.
    if (std::optional<ItemType> type = ParseItemType(mClickedBtn->name())) Type = *type;
    ShowPalette();
}

// The chosen kind stands out; the others are dimmed.
void LevelsSpanw::ShowPalette() {
    if (!Palette) return;
    for (engine::UiButton* button : Palette->GetComponentsInChildren<engine::UiButton>(true)) {
        // A name that does not parse gives an empty optional, which equals no kind, so such a
        // button is dimmed.
        const bool chosen = ParseItemType(button->sceneObject()->name()) == Type;
        if (auto* image = button->sceneObject()->GetComponent<engine::UiImage>())
            image->color = chosen ? engine::Color(1.0f, 0.82f, 0.25f) : engine::Color(1, 1, 1, 0.55f);
    }
}

// Dispatches on the scene object's name, so renaming a button in the scene breaks its action.
// Adding a level goes through LeaveEditedLevel, since it would drop unsaved changes; both replies
// end in AnswerQuestion, which gets true only for "OverwriteYes".
void LevelsSpanw::OnClikBtn() {
    if (!mClickedBtn) return;
    const std::string& name = mClickedBtn->name();
    if (name == "TestBtn") {
        EnterTestMode();
    } else if (name == "BackBtn") {
        LeaveTestMode();
    } else if (name == "SaveBtn") {
        SaveLevel();
    } else if (name == "AddLevel") {
        LeaveEditedLevel([this] { AddLevel(); });
    } else if (name == "OverwriteYes" || name == "OverwriteNo") {
        AnswerQuestion(name == "OverwriteYes");
    }
}

// Starts a fresh recording and has the board save its state, which LeaveTestMode restores. The two
// calls form a pair: test moves slide the pieces, and the layout to save is the one from before
// them.
void LevelsSpanw::EnterTestMode() {
    mOrder.clear();
    ShowTestMode(true);
    mGameCore->SaveTempInfo();
    ShowRecorded();
}

// Restores the layout but keeps mOrder, so the recorded moves are still there for a save. They
// last until the next test or edit clears them.
void LevelsSpanw::LeaveTestMode() {
    ShowTestMode(false);
    mGameCore->ResetTempInfo();
    ShowMessage("Layout restored. Hint order to save: " + MoveLetters(mOrder, "none"), false);
}

// Test mode: the swipe surface and Back; edit mode: the editing surface, the palette, Test and Save.
void LevelsSpanw::ShowTestMode(bool testing) {
    // This active state is also the mode flag that IsTesting reads, so the swipe surface must not
    // be switched on or off elsewhere without changing mode.
    mTouch->sceneObject()->SetActive(testing);
    mTest->sceneObject()->SetActive(!testing);
    SetShown(Palette, !testing);
    SetShown(TestBtn, !testing);
    SetShown(BackBtn, testing);
    SetShown(SaveBtn, !testing);
}

std::string LevelsSpanw::MoveLetters(const std::vector<int>& order, const char* whenEmpty) {
    std::vector<Direction> moves;
    for (int value : order) moves.push_back(static_cast<Direction>(value));
    return moves.empty() ? whenEmpty : FormatMoveLetters(moves);
}

void LevelsSpanw::ShowRecorded() {
    ShowMessage("Test: swipe to play. Recorded: " + MoveLetters(mOrder, "nothing yet"), false);
}

bool LevelsSpanw::IsTesting() const {
    return mTouch && mTouch->sceneObject()->activeSelf();
}

// The tests run from the most to the least exclusive. An open question takes the keyboard for
// itself; then a focused text field does, so that typing a letter such as Z or W neither undoes an
// edit nor swipes; only then does the mode decide what a key means.
void LevelsSpanw::Update() {
    if (OverwriteAsk && OverwriteAsk->activeSelf()) {
        AnswerQuestionByKey();
        return;
    }
    if (LevelList->isFocused() || Line->isFocused() || Column->isFocused()) return;
    if (!IsTesting()) {
        if (engine::Keyboard::GetKeyDown(engine::Key::Z)) UndoEdit();
        return;
    }
    if (std::optional<Direction> direction = SwipeKeyPressed()) mTouch->SwipeByKey(*direction);
}

void LevelsSpanw::OnDragEvent(Direction direction) {
    mGameCore->Move(direction);
    mDirection = direction;
}

// Blocks further swipes while pieces slide; OnMoveEnd lifts the block. A swipe that moves nothing
// sets no block and plays no sound.
void LevelsSpanw::OnStartMove(bool moved) {
    if (!moved) return;
    mTouch->mCanMove = false;
    Common::PlaySoundEffect("Common:slide");
}

void LevelsSpanw::OnMoveEnd(bool moved) {
    // Only swipes that moved something are recorded, so a blocked swipe adds no useless step to
    // the hint order.
    if (moved) {
        mTouch->mCanMove = true;
        mOrder.push_back(static_cast<int>(mDirection));
        ShowRecorded();
    }
    // Also set after a swipe that moved nothing, unlike the block above.
    mTouch->NeedResetTouchPos = true;
}

void LevelsSpanw::OnTestSolved() {
    // The board's finish event counts only during a test with at least one recorded move;
    // otherwise there is no order to show. Three moves read "Solved in 3 moves: U,L,R", one reads
    // "Solved in 1 move: U".
    if (!IsTesting() || mOrder.empty()) return;
    ShowMessage("Solved in " + std::to_string(mOrder.size()) + (mOrder.size() == 1 ? " move: " : " moves: ") +
                    MoveLetters(mOrder, "") + ". Back, then Save keeps this hint order",
                false);
}

// Errors reach the log even when there is no label to show them on.
void LevelsSpanw::ShowMessage(const std::string& text, bool isError) {
    if (isError) engine::Log::Error(text);
    if (!mMessage) return;
    mMessage->text = text;
    mMessage->color = isError ? kErrorColor : kInfoColor;
}
