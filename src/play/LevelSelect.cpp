/*
 * Builds a paged grid of level tiles over the play screen and starts the level that is picked. The
 * controls are built once in Awake and reused: turning a page refills the same twenty tiles
 * instead of creating new ones. Pages count from 0 and levels from 1, and page_ and selected_ are
 * kept in step by ShowPage and MoveSelection. Opening and playing both require the board to be
 * idle, and the switch of level happens in the callback of the play screen's mask.
 */
#include "play/LevelSelect.h"

#include <algorithm>
#include <string>

#include "board/GameCore.h"
#include "board/level/LevelConfig.h"
#include "board/level/LevelFile.h"
#include "bundles/AssetsBundleManager.h"
#include "engine/SceneObject.h"
#include "engine/TextAsset.h"
#include "engine/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventData.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "play/MiniGame.h"
#include "play/PopupMenu.h"
#include "play/ScreenControls.h"
#include "play/TempTouchEvent.h"
#include "sdk/AdsService.h"
#include "services/GameProgressData.h"
#include "services/LevelRecords.h"
#include "sound/Common.h"
#include "ui/StringsTemplate.h"
#include "ui/XMUGUITools.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// The step exceeds the tile size by 16 in both directions, which is the gap between tiles. With
// four columns the centres lie at x -210, -70, 70 and 210; five rows run from y 342 down to -266.
constexpr Vec2 kTileSize{124, 136};
constexpr Vec2 kTileStep{140, 152};
constexpr float kGridTop = 342;  // centre of the first row
const Color kPlum(0.29f, 0.18f, 0.48f, 1);
const Color kSolvedTile(0.91f, 0.88f, 1, 1);
const Color kNextTile(1, 0.84f, 0.42f, 1);
const Color kSelection(1, 0.42f, 0.62f, 1);

// A key without a row is shown as it is, so a missing text stays visible on screen.
std::string Localised(const char* key) {
    const StringsTemplate* row = StringsTemplate::Tem(key);
    return row ? row->text : key;
}

// Both anchors sit at the parent's centre, so positions are offsets from that centre and the size
// does not follow the parent's.
SceneObject& Element(const char* name, SceneObject& parent, Vec2 position, Vec2 size) {
    SceneObject* object = SceneObject::Create(name, &parent.transform());
    auto* rect = object->AddComponent<engine::UiRect>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return *object;
}

engine::UiImage& Picture(const char* name, SceneObject& parent, Vec2 position, Vec2 size, const char* sprite,
                         Color color = Color::White()) {
    auto* image = Element(name, parent, position, size).AddComponent<engine::UiImage>();
    if (auto atlas = XMUGUITools::GetSpriteAtlas("Game")) image->SetSprite(atlas->GetSprite(sprite));
    // Sliced drawing needs a border in the sprite. With one, the same small picture can back a
    // tile or the whole card without stretching its corners.
    if (image->sprite() && image->sprite()->Border().Any()) image->type = engine::UiImageType::Sliced;
    image->color = color;
    return *image;
}

engine::UiLabel& Label(const char* name, SceneObject& parent, Vec2 position, Vec2 size, float fontSize,
                       Color color) {
    auto* label = Element(name, parent, position, size).AddComponent<engine::UiLabel>();
    label->fontSize = fontSize;
    label->color = color;
    label->wrap = false;
    // Text lets taps through, so a label on a tile does not take the click from the tile's button.
    label->raycastTarget = false;
    return *label;
}

template <class Action>
SceneObject& Button(const char* name, SceneObject& parent, Vec2 position, float size, const char* sprite,
                    Action action) {
    engine::UiImage& image = Picture(name, parent, position, {size, size}, sprite);
    // The button's area is square whatever the sprite's proportions are, so the picture is fitted
    // into it undistorted.
    image.preserveAspect = true;
    image.sceneObject()->AddComponent<engine::UiButton>()->onClick.AddListener(std::move(action));
    return *image.sceneObject();
}

}  // namespace

void LevelSelect::Awake() {
    // Built while active and hidden afterwards. The panel is a child, so this component's own
    // object stays active and can still open it.
    Build();
    panel_->SetActive(false);
}

void LevelSelect::Build() {
    SceneObject& root = *sceneObject();
    // The dimmed screen takes every tap meant for the board.
    auto& dim = Picture("Panel", root, {0, 0}, {0, 0}, "mask", Color(0.08f, 0.05f, 0.16f, 0.72f));
    auto* dimRect = dim.sceneObject()->GetComponent<engine::UiRect>();
    // Anchors at opposite corners with a size of zero make the panel fill its parent at any screen
    // size.
    dimRect->SetAnchors({0, 0}, {1, 1});
    panel_ = dim.sceneObject();
    SceneObject& card = *Picture("Card", *panel_, {0, 0}, {660, 1060}, "panel").sceneObject();
    Label("Title", card, {0, 465}, {500, 70}, 46, kPlum).text = Localised("LevelSelectTitle");
    // The listeners hold a checked reference, so a click delivered after this component is gone
    // does nothing.
    engine::Ref<LevelSelect> self(this);
    Button("CloseBtn", card, {282, 470}, 76, "btn_close", [self] {
        if (self) self->Close();
    });

    // An empty element at the card's centre, which makes the tiles' coordinates relative to the
    // card.
    SceneObject& grid = Element("Grid", card, {0, 0}, {0, 0});
    selection_ = &Picture("Selection", grid, {0, 0}, kTileSize + Vec2{18, 18}, "panel_ring", kSelection);
    // The ring is drawn over the selected tile and would otherwise take its taps.
    selection_->raycastTarget = false;
    for (int i = 0; i < kTilesPerPage; ++i) tiles_.push_back(BuildTile(grid, i));

    // The page is read at the click, not when the button is built. ShowPage clamps the result, so
    // the listeners need no range test.
    previousButton_ = &Button("PreviousPage", card, {-200, -400}, 76, "btn_arrow_4", [self] {
        if (self) self->ShowPage(self->page_ - 1);
    });
    nextButton_ = &Button("NextPage", card, {200, -400}, 76, "btn_arrow_6", [self] {
        if (self) self->ShowPage(self->page_ + 1);
    });
    pageLabel_ = &Label("Page", card, {0, -400}, {200, 60}, 32, kPlum);
    Label("Keys", card, {0, -472}, {620, 40}, 22, Color(kPlum.r, kPlum.g, kPlum.b, 0.7f)).text =
        Localised("LevelSelectKeys");
}

LevelSelect::Tile LevelSelect::BuildTile(SceneObject& grid, int index) {
    // Index 6 is column 2, row 1: x = (2 - 1.5) * 140 = 70 and y = 342 - 152 = 190. The row uses
    // integer division, while the column is centred with a fraction because the number of columns
    // is even.
    const Vec2 at{(index % kColumns - (kColumns - 1) / 2.0f) * kTileStep.x,
                  kGridTop - (index / kColumns) * kTileStep.y};
    Tile tile;
    tile.backing = &Picture(("LevelTile_" + std::to_string(index)).c_str(), grid, at, kTileSize, "panel");
    SceneObject& object = *tile.backing->sceneObject();
    tile.object = &object;
    engine::Ref<LevelSelect> self(this);
    // The listener keeps the tile's index and adds the page at the click, since tiles are reused:
    // index 6 on page 1 plays level 1 * 20 + 6 + 1 = 27.
    object.AddComponent<engine::UiButton>()->onClick.AddListener([self, index] {
        if (self) self->Play(self->page_ * kTilesPerPage + index + 1);
    });
    tile.number = &Label("Number", object, {0, 22}, {120, 60}, 44, kPlum);
    for (int star = 0; star < 3; ++star) {
        auto& image = Picture("Star", object, {(star - 1) * 32.0f, -24}, {30, 30}, "star_off");
        image.raycastTarget = false;
        tile.stars.emplace_back(&image);
    }
    tile.counts = &Label("Counts", object, {0, -52}, {120, 30}, 20, Color(kPlum.r, kPlum.g, kPlum.b, 0.75f));
    return tile;
}

int LevelSelect::Stars(int bestMoves, int shortestMoves) {
    // An unknown count on either side still earns one star, as the caller asks just for solved
    // levels. With a shortest count of 8, a best of 8 gives three stars, 16 gives two and 17 gives
    // one.
    if (bestMoves <= 0 || shortestMoves <= 0) return 1;
    if (bestMoves <= shortestMoves) return 3;
    return bestMoves <= 2 * shortestMoves ? 2 : 1;
}

int LevelSelect::ShortestMoves(int level) {
    const int file = LevelFileNumber(level, LevelRange{GameCore::MaxLevel, GameCore::StartLevel});
    // Cached by file number rather than level, so levels that map to the same file share one read.
    auto known = shortestByFile_.find(file);
    if (known != shortestByFile_.end()) return known->second;
    int steps = 0;
    if (auto text = AssetsBundleManager::LoadText("ConfigData", LevelAssetName(file))) {
        const LevelReadResult read = ReadLevelData(text->text());
        if (read.Level.Order) steps = static_cast<int>(read.Level.Order->size());
    }
    // A missing text or hint order is stored as 0 as well, so it is not loaded again whenever the
    // page is filled. Stars and FillTile treat 0 as unknown.
    shortestByFile_[file] = steps;
    return steps;
}

void LevelSelect::FillTile(Tile& tile, int level) {
    const bool reached = level <= Reached();
    tile.object->SetActive(reached);
    // An unreached tile is hidden with its old contents. They are rewritten before it is shown
    // again.
    if (!reached) return;
    const bool solved = LevelRecords::IsSolved(level);
    // The highlight follows the solve record: a reached level without one gets the lit colour.
    tile.backing->color = solved ? kSolvedTile : kNextTile;
    tile.number->text = std::to_string(level);
    const int best = LevelRecords::BestMoves(level);
    const int shortest = ShortestMoves(level);
    const int earned = solved ? Stars(best, shortest) : 0;
    auto atlas = XMUGUITools::GetSpriteAtlas("Game");
    for (int star = 0; star < 3; ++star) {
        tile.stars[star]->sceneObject()->SetActive(solved);
        if (atlas) tile.stars[star]->SetSprite(atlas->GetSprite(star < earned ? "star_on" : "star_off"));
    }
    // Best and shortest count, such as "12 / 9", with a dash for a count that is not known.
    tile.counts->text = (best > 0 ? std::to_string(best) : std::string("–")) + " / " +
                        (shortest > 0 ? std::to_string(shortest) : std::string("–"));
}

int LevelSelect::Reached() const {
    // At least 1 even without stored progress, so there is a level to select and PageCount is not
    // 0, which the clamps rely on.
    return std::max(1, GameProgressData::GetLevelID());
}

int LevelSelect::PageCount() const {
    // Rounds up: 20 reached levels give 39 / 20 = 1 page, 21 give 40 / 20 = 2.
    return (Reached() + kTilesPerPage - 1) / kTilesPerPage;
}

void LevelSelect::ShowPage(int page) {
    // Out-of-range pages are allowed as input; going past either end shows the end page again.
    page_ = std::clamp(page, 0, PageCount() - 1);
    for (int i = 0; i < kTilesPerPage; ++i) FillTile(tiles_[i], page_ * kTilesPerPage + i + 1);
    pageLabel_->text = std::to_string(page_ + 1) + " / " + std::to_string(PageCount());
    previousButton_->SetActive(page_ > 0);
    nextButton_->SetActive(page_ + 1 < PageCount());
    // A selection left on another page jumps to the first tile of this one, level 41 on page 2.
    // That level has been reached, since the page would not exist otherwise.
    if ((selected_ - 1) / kTilesPerPage != page_) selected_ = page_ * kTilesPerPage + 1;
    MarkSelection();
}

void LevelSelect::MarkSelection() {
    const Tile& tile = tiles_[(selected_ - 1) % kTilesPerPage];
    selection_->sceneObject()->GetComponent<engine::UiRect>()->SetAnchoredPosition(
        tile.object->GetComponent<engine::UiRect>()->anchoredPosition());
    // Drawn over the tiles it sits among.
    selection_->transform().SetAsLastSibling();
}

void LevelSelect::MoveSelection(int columns, int rows) {
    // Clamped to the reached levels, not to the row: from level 18 one row down is 22, which
    // becomes 20 if 20 is the last one reached.
    const int moved = std::clamp(selected_ + columns + rows * kColumns, 1, Reached());
    selected_ = moved;
    // selected_ is already set here, so ShowPage finds it on the new page and leaves it alone.
    // From level 21, one step left selects 20 and shows page 0.
    if ((selected_ - 1) / kTilesPerPage != page_)
        ShowPage((selected_ - 1) / kTilesPerPage);
    else
        MarkSelection();
}

bool LevelSelect::PlayScreenIdle() const {
    // Idle means dragging is allowed, the level is not finished, no move is running and no
    // full-screen ad is open. A missing play screen counts as busy, so callers may use game_ once
    // this returns true.
    const MiniGame* game = game_.get();
    return game && game->CanDrag && !game->mFinish && (!game->mTouch || game->mTouch->mCanMove) &&
           !sdk::AdsService::Current().IsFullScreenOpen();
}

bool LevelSelect::IsOpen() const {
    return panel_ && panel_->activeSelf();
}

bool LevelSelect::Open() {
    // Looked up on the first opening and kept; an emptied reference is looked up again.
    if (!game_)
        if (SceneObject* object = SceneObject::Find("MiniGame")) game_ = object->GetComponent<MiniGame>();
    if (IsOpen() || !PlayScreenIdle()) return false;
    if (PopupMenu::Current) PopupMenu::Current->Close();
    selected_ = std::clamp(game_->mCurrentLevel, 1, Reached());
    panel_->SetActive(true);
    ShowPage((selected_ - 1) / kTilesPerPage);
    // Remembered for Update, which skips the keys of this frame. The L that opened the panel would
    // otherwise close it at once.
    openedAtFrame_ = engine::Time::frameCount();
    Common::PlaySoundEffect("Common:popup");
    return true;
}

void LevelSelect::Close() {
    if (IsOpen()) panel_->SetActive(false);
}

void LevelSelect::Play(int level) {
    // Checked again although Open did so, because the play screen may have become busy while the
    // panel was up.
    if (!IsOpen() || level < 1 || level > Reached() || !PlayScreenIdle()) return;
    Close();
    MiniGame* game = game_.get();
    game->ShowMask(0, [self = engine::Ref<LevelSelect>(this), level] {
        // The mask calls back later, so both this component and the play screen are checked anew.
        if (!self || !self->game_) return;
        MiniGame& game = *self->game_;
        game.mCurrentLevel = level;
        game.LoadNextLevel();
        // The faces and captions of the level played, which the next level's steps only set when
        // counting up.
        screen_controls::SetSpriteNative(game.SlideTipsText.get(), level < 6 ? "T_6" : "T_2");
        if (auto* face = game.TipsBtn ? game.TipsBtn->GetComponent<engine::UiImage>() : nullptr)
            if (auto atlas = XMUGUITools::GetSpriteAtlas("Game"))
                face->SetSprite(atlas->GetSprite(level < 6 ? "btn_tips_1" : "btn_tips_2"));
        game.SetFingerTipEnable(level == 1, 3);
    });
}

void LevelSelect::OnScroll(engine::PointerEventData& eventData) {
    // Wheel up goes back, as a list scrolled up shows what came before.
    if (eventData.scrollDelta.y > 0) ShowPage(page_ - 1);
    if (eventData.scrollDelta.y < 0) ShowPage(page_ + 1);
}

void LevelSelect::Update() {
    if (IsOpen() && engine::Time::frameCount() != openedAtFrame_) HandleKeys();
}

void LevelSelect::HandleKeys() {
    using engine::Key;
    using engine::Keyboard;
    // Closing and playing return at once, so an arrow pressed in the same frame does not move the
    // selection of a panel that is going away.
    if (Keyboard::GetKeyDown(Key::Escape) || Keyboard::GetKeyDown(Key::L)) return Close();
    // Alt+Enter belongs to the window.
    if (Keyboard::GetKeyDown(Key::Enter) && !Keyboard::HeldThisFrame(Key::Alt)) return Play(selected_);
    if (Keyboard::GetKeyDown(Key::Left)) MoveSelection(-1, 0);
    if (Keyboard::GetKeyDown(Key::Right)) MoveSelection(1, 0);
    if (Keyboard::GetKeyDown(Key::Up)) MoveSelection(0, -1);
    if (Keyboard::GetKeyDown(Key::Down)) MoveSelection(0, 1);
}
