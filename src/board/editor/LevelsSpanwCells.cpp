// The editor's presses and strokes on the board's tiles, and the camera over the board.
#include <algorithm>

#include "board/BoardLevelFiles.h"
#include "board/editor/LevelsSpanw.h"
#include "board/level/LevelFile.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ui/UiEventData.h"
#include "engine/world/Camera.h"
#include "engine/world/Physics.h"

namespace {

// The part of the screen height between the editor's bottom bar and its top bar, as fractions.
constexpr float kBoardBandBottom = 0.27f;
constexpr float kBoardBandTop = 0.83f;
// The share of the screen width the board may fill.
constexpr float kBoardBandWidth = 0.92f;
// Half a cell of room around the board.
constexpr float kBoardMarginCells = 0.6f;
// Each step holds a whole level text, so the list is capped and its oldest entry goes first.
constexpr size_t kMaxUndoSteps = 200;

}  // namespace

// Reads the cell from the name of the object hit: "3,12" is row 3, column 12. A name without a
// comma, or with a part that is no integer, gives none.
std::optional<LevelsSpanw::Tile> LevelsSpanw::TileAt(engine::Vec2 screenPoint) const {
    engine::Camera* camera = engine::Camera::main();
    engine::RaycastHit hit;
    if (!camera || !engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit)) return std::nullopt;
    const std::string& name = hit.sceneObject()->name();
    const size_t comma = name.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const std::optional<int> row = ParseInteger(std::string_view(name).substr(0, comma));
    const std::optional<int> column = ParseInteger(std::string_view(name).substr(comma + 1));
    if (!row || !column) return std::nullopt;
    return Tile{name, *row, *column};
}

// On a board of 5 lines row 4 passes and row 5 does not.
bool LevelsSpanw::IsOnBoard(int row, int column) const {
    return row < mGameCore->Line && column < mGameCore->Column;
}

// With keys 1, 2 and 4 in use this gives 3.
int LevelsSpanw::NextFreeTag() const {
    int tag = 1;
    while (mGameCore->MutualWallsDic.contains(tag)) ++tag;
    return tag;
}

// Saves the undo text before changing anything, then clears the cell. A linked wall is not placed
// here: the press only opens a new group, and OnDrag draws its cells.
void LevelsSpanw::OnClick(engine::PointerEventData& e) {
    const std::optional<Tile> tile = TileAt(e.position);
    if (!tile) return;
    // A stroke starts with this press, so one undo step takes back the whole stroke.
    if (mUndo.size() == kMaxUndoSteps) mUndo.erase(mUndo.begin());
    mUndo.push_back(WriteLevelText(mGameCore->CurrentLevel(std::nullopt)));
    OnLayoutEdited();
    mGameCore->RemoveItem(tile->Row, tile->Column);
    if (Type == ItemType::MutualWall) {
        mTouchedName.clear();
        Tag = NextFreeTag();
    } else if (IsOnBoard(tile->Row, tile->Column)) {
        mGameCore->CreateItem(Type, tile->Row, tile->Column, -1);
    }
}

void LevelsSpanw::OnLayoutEdited() {
    mOrder.clear();
    mEdited = true;
}

void LevelsSpanw::UndoEdit() {
    if (mUndo.empty()) {
        ShowMessage("Nothing to undo", false);
        return;
    }
    // Moved out first, because pop_back destroys the entry.
    const std::string text = std::move(mUndo.back());
    mUndo.pop_back();
    mGameCore->RemoveAllItems();
    ApplyLevelText(*mGameCore, text);
    // An undo counts as an edit, so it clears the recorded moves and leaves the board marked as
    // changed.
    OnLayoutEdited();
    ShowMessage("Undone: " + std::to_string(mUndo.size()) + " more to undo", false);
}

void LevelsSpanw::OnDrag(engine::PointerEventData& e) {
    if (Type != ItemType::MutualWall) return;
    const std::optional<Tile> tile = TileAt(e.position);
    if (!tile) return;
    // Drag events repeat over the same tile; without this test each would remove and rebuild its
    // plate.
    if (std::find(mTouchedName.begin(), mTouchedName.end(), tile->Name) != mTouchedName.end()) return;
    mTouchedName.push_back(tile->Name);
    OnLayoutEdited();
    mGameCore->RemoveItem(tile->Row, tile->Column);
    if (IsOnBoard(tile->Row, tile->Column))
        mGameCore->CreateItem(ItemType::MutualWall, tile->Row, tile->Column, Tag);
}

// Picks the larger of the view heights that the board's height and width need. For 5 by 5 cells at
// scale 1 on a 16:9 screen, the height needs 6.2 / 0.56 = 11.07 and the width 6.2 / (0.92 * 1.78)
// = 3.79, so halfHeight is about 5.54.
void LevelsSpanw::FrameBoard() const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !mGameCore->LevelInfo) return;
    const float scale = mGameCore->LevelInfo->transform().localScale().x;
    const float boardHeight = (mGameCore->Line + 2 * kBoardMarginCells) * scale;
    const float boardWidth = (mGameCore->Column + 2 * kBoardMarginCells) * scale;
    const float band = kBoardBandTop - kBoardBandBottom;
    const float aspect = static_cast<float>(engine::Screen::width()) / std::max(1, engine::Screen::height());
    const float halfHeight = std::max(boardHeight / band, boardWidth / (kBoardBandWidth * aspect)) / 2;
    camera->orthographicSize = halfHeight;
    // The board's centre sits in the middle of the band: move the view down by the band's offset.
    const float bandCentre = (kBoardBandBottom + kBoardBandTop) / 2;
    engine::Vec3 position = camera->transform().position();
    // The band's centre is 0.55 of the screen height, so the view shifts by 0.05 of its full
    // height: about -0.55 in that example.
    position.z = -(bandCentre - 0.5f) * 2 * halfHeight;
    camera->transform().SetPosition(position);
}
