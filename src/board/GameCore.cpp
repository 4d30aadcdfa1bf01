/*
 * Builds and edits a puzzle board and keeps its scene display in step. Init must run before pieces
 * are created: it finds the display roots, lays the floor tiles, scales the display and sizes the
 * grids that later bounds checks rely on. CreateItem then spawns a piece and lists it, and the
 * Remove methods unlist pieces and destroy their objects. Linked walls are also grouped by tag; a
 * group gains visual joints as it grows and is removed as a whole. In methods with an override
 * slot, an installed script replaces the built-in body.
 */
#include "board/GameCore.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/LinkedWallLook.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/world/Renderer.h"

int GameCore::MaxLevel = -1;
int GameCore::StartLevel = -1;

namespace {

constexpr const char* kBallTemplates[] = {"Prefabs/RedBall_01", "Prefabs/BlueBall_01"};
constexpr const char* kWallTemplate = "Prefabs/Wall";
constexpr const char* kMoveableWallTemplate = "Prefabs/MoveableWall";
constexpr const char* kTileTemplate = "Prefabs/Bg_01";
constexpr float kTileScale = 0.095f;
constexpr float kTileHeight = 0.01f;

// The 2 x 2 blocks around a new linked wall, as (row step, column step) towards the diagonal cell.
constexpr std::pair<int, int> kCornerBlocks[] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// Removes the first entry for `item`; false when it was not listed.
bool EraseItem(GameCore::ItemList& list, const ItemBase* item) {
    auto found =
        std::find_if(list.begin(), list.end(), [item](const auto& ref) { return ref.get() == item; });
    if (found == list.end()) return false;
    // Keeps the order of the remaining entries, which breaks ties between slides and sets the
    // order in level files; swapping with the last entry would change both.
    list.erase(found);
    return true;
}

engine::Transform* FindChild(engine::Transform* parent, std::string_view name) {
    return parent ? parent->Find(name) : nullptr;
}

}  // namespace

GameCore::GameCore() {
    Line = 10;
    Column = 10;
    // A constructor slot runs after the built-in size is set and can change it, whereas a method
    // slot replaces the method's body.
    if (_c__Hotfix0_ctor) _c__Hotfix0_ctor(this);
}

// Rejects the whole size when either number is below 1: (0, 5) leaves both Line and Column at -1.
GameCore::GameCore(int x, int y) {
    if (x <= 0 || y <= 0) {
        engine::Log::Error("行列不能小于1");
    } else {
        Line = x;
        Column = y;
    }
    if (_c__Hotfix1_ctor) _c__Hotfix1_ctor(this, x, y);
}

GameCore::~GameCore() {
    life_->End();
}

// --- set-up ---

void GameCore::Init() {
    if (__Hotfix0_Init) {
        __Hotfix0_Init(this);
        return;
    }
    mMoveableItems.clear();
    mAllItems.clear();
    MutualWallsDic.clear();
    CurrentTipsOrder.clear();
    PlayedList.clear();
    mTempCore = {};
    LevelInfo = engine::SceneObject::Find("LevelInfo");
    if (!LevelInfo) engine::Log::Error("No scene object \"LevelInfo\" for the board");
    engine::Transform* display = LevelInfo ? &LevelInfo->transform() : nullptr;
    ItemParent = FindChild(display, "ItemsRoot");
    BgItemsRoot = FindChild(display, "BgItemsRoot");
    // InitBg needs BgItemsRoot and ResetSize needs LevelInfo, so both follow the lookups. Without
    // a display they leave the scene alone, while InitStaticCore still builds the grids.
    InitBg();
    ResetSize();
    InitStaticCore();
}

// Reuses the tiles already below BgItemsRoot in child order and creates only the missing ones. The
// running index equals i * Column + j, so on a 10 x 10 board cell (2, 3) takes child 23. RefreshBg
// counts the same way and must stay in step.
void GameCore::InitBg() {
    if (__Hotfix0_InitBg) {
        __Hotfix0_InitBg(this);
        return;
    }
    if (!BgItemsRoot) return;
    engine::Transform& root = *BgItemsRoot;
    int next = 0;
    for (int i = 0; i < Line; ++i) {
        for (int j = 0; j < Column; ++j, ++next) {
            engine::Transform* tile = next < root.childCount() ? root.GetChild(next) : nullptr;
            if (!tile) {
                engine::SceneObject* made = engine::Resources::Instantiate(kTileTemplate, &root);
                if (!made) return;
                tile = &made->transform();
            }
            tile->SetLocalScale({kTileScale, kTileScale, kTileScale});
            SetItemPos(tile, i, j, kTileHeight);
            tile->sceneObject().SetName(std::to_string(i) + "," + std::to_string(j));
            tile->sceneObject().SetActive(true);
        }
    }
    // Surplus tiles from a larger board are hidden and kept for reuse: going from 100 cells to 64
    // hides children 64 to 99.
    for (int unused = next; unused < root.childCount(); ++unused)
        root.GetChild(unused)->sceneObject().SetActive(false);
}

void GameCore::ResetSize() {
    if (__Hotfix0_ResetSize) {
        __Hotfix0_ResetSize(this);
        return;
    }
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // Uses the shorter screen side over the longer, so orientation does not matter; more columns
    // give a smaller scale. For 1080 x 1920 and 10 columns: 0.5625 * 30 / 18 = 0.9375.
    const float scale =
        std::min(width, height) / std::max(width, height) * 30.0f / static_cast<float>(Column + 8);
    engine::Log::Info("Screen.width: " + std::to_string(engine::Screen::width()) +
                      " Screen.height: " + std::to_string(engine::Screen::height()));
    if (!LevelInfo) return;
    LevelInfo->transform().SetLocalScale({scale, scale, scale});

    engine::Transform* borders = FindChild(&LevelInfo->transform(), "BGRoot");
    const float rowReach = static_cast<float>(Line) * 0.5f + 10;
    const float columnReach = static_cast<float>(Column) * 0.5f + 10;
    const std::pair<const char*, engine::Vec3> placements[] = {{"Up", {0, 0.001f, rowReach}},
                                                               {"Down", {0, 0.001f, -rowReach}},
                                                               {"Right", {columnReach, 0, 0}},
                                                               {"Left", {-columnReach, 0, 0}}};
    for (const auto& [name, position] : placements) {
        if (engine::Transform* border = FindChild(borders, name)) border->SetLocalPosition(position);
    }
}

void GameCore::InitStaticCore() {
    if (__Hotfix0_InitStaticCore) {
        __Hotfix0_InitStaticCore(this);
        return;
    }
    // A board left at -1 x -1 by a bad size gets empty grids.
    const size_t rows = static_cast<size_t>(std::max(Line, 0));
    const size_t columns = static_cast<size_t>(std::max(Column, 0));
    mCore.assign(rows, std::vector<bool>(columns, false));
    mTypeCore.assign(rows, std::vector<ItemType>(columns, ItemType::Floor));
}

void GameCore::RefreshBg() {
    if (__Hotfix0_RefreshBg) {
        __Hotfix0_RefreshBg(this);
        return;
    }
    if (!BgItemsRoot) return;
    int next = 0;
    for (int i = 0; i < Line; ++i) {
        for (int j = 0; j < Column && next < BgItemsRoot->childCount(); ++j, ++next) {
            auto* renderer = BgItemsRoot->GetChild(next)->sceneObject().GetComponent<engine::Renderer>();
            if (!renderer) continue;
            const bool fixedWall = IsInsideBoard(i, j) && mCore[i][j];
            renderer->material().SetColor(fixedWall ? engine::Color::Red() : engine::Color::Blue());
        }
    }
}

// --- pieces ---

void GameCore::CreateItem(ItemType type, int x, int y, int tag) {
    if (__Hotfix0_CreateItem) {
        __Hotfix0_CreateItem(this, type, x, y, tag);
        return;
    }
    // Depends on the order of the ItemType enumerators: values before RedBall or after MutualWall
    // are ignored without a message.
    if (type < ItemType::RedBall || type > ItemType::MutualWall) return;
    if (!IsInsideBoard(x, y)) {
        engine::Log::Error("CreateItem: cell " + std::to_string(x) + "," + std::to_string(y) +
                           " is outside the board");
        return;
    }
    switch (type) {
        case ItemType::RedBall:
            PlaceBall(RedBall, type, x, y);
            break;
        case ItemType::BlueBall:
            PlaceBall(BlueBall, type, x, y);
            break;
        case ItemType::Wall:
            // Grids and lists change only after the spawn succeeded, so a failed template leaves
            // no invisible obstacle. A fixed wall stays out of mMoveableItems; the slide rules
            // meet it through mCore.
            if (ItemBase* wall = SpawnPiece(kWallTemplate, type, x, y)) {
                mTypeCore[x][y] = type;
                mCore[x][y] = true;
                mAllItems.push_back(wall);
            }
            break;
        case ItemType::SingleWall:
            if (ItemBase* wall = SpawnPiece(kMoveableWallTemplate, type, x, y)) {
                mTypeCore[x][y] = type;
                mMoveableItems.push_back(wall);
                mAllItems.push_back(wall);
            }
            break;
        default:
            AddLinkedWall(x, y, tag);
            break;
    }
}

// Keeps one ball per colour: while the ball exists, a further request moves it instead of spawning
// another.
void GameCore::PlaceBall(ItemRef& ball, ItemType type, int x, int y) {
    if (ball) {
        // The old cell is cleared before the new one is written, so placing a ball on its own cell
        // again leaves its type there.
        if (IsInsideBoard(ball->IndexX, ball->IndexY))
            mTypeCore[ball->IndexX][ball->IndexY] = ItemType::Floor;
        mTypeCore[x][y] = type;
        SetItemPos(ball.get(), x, y);
        return;
    }
    const char* path = kBallTemplates[type == ItemType::RedBall ? 0 : 1];
    ItemBase* made = SpawnPiece(path, type, x, y);
    if (!made) return;
    mTypeCore[x][y] = type;
    mMoveableItems.push_back(made);
    mAllItems.push_back(made);
    ball = made;
}

// Adds a wall to the group of its tag and joins it to the members it touches. Walls with different
// tags are not joined, even on neighbouring cells.
void GameCore::AddLinkedWall(int x, int y, int tag) {
    ItemBase* wall = SpawnPiece(kMoveableWallTemplate, ItemType::MutualWall, x, y);
    if (!wall) return;
    LinkedWallLook::StylePlate(*wall->sceneObject(), tag);
    ItemList& group = MutualWallsDic[tag];
    mMoveableItems.push_back(wall);
    mAllItems.push_back(wall);
    // Set before any joint is made, because JoinToNewMember styles the joint with the new member's
    // Tag.
    wall->Tag = tag;
    group.push_back(wall);

    const ItemList earlier(group.begin(), group.end() - 1);
    for (const ItemRef& member : earlier) {
        if (NextTo(member.get(), wall)) JoinToNewMember(member.get(), wall);
    }
    // A full 2 x 2 block needs four members, and its last wall adds one more joint at the block's
    // centre. For a new wall at (3, 4), the step (-1, -1) checks (2, 4), (3, 3) and (2, 3), and
    // the joint lies between (2, 3) and (3, 4).
    if (group.size() < 4) return;
    ResetTempCore(tag, x, y);
    for (const auto& [rowStep, columnStep] : kCornerBlocks) {
        ItemBase* alongColumn = mTempCore[1 + rowStep][1].get();
        ItemBase* alongRow = mTempCore[1][1 + columnStep].get();
        ItemBase* diagonal = mTempCore[1 + rowStep][1 + columnStep].get();
        if (alongColumn && alongRow && diagonal) JoinToNewMember(diagonal, wall);
    }
}

// A joint bridges the gap between two linked walls so that the group reads as one shape; it moves with
// the new member and takes no part in the rules.
void GameCore::JoinToNewMember(ItemBase* earlier, ItemBase* newMember) {
    engine::SceneObject* joint =
        engine::Resources::Instantiate(kMoveableWallTemplate, &newMember->transform());
    if (!joint) return;
    // World positions, because the joint is a child of the new wall and its local origin is that
    // wall's, not the board's.
    const engine::Vec3 from = earlier->transform().position(), to = newMember->transform().position();
    joint->transform().SetLocalScale(engine::Vec3::One());
    joint->transform().SetPosition((from + to) * 0.5f);
    LinkedWallLook::StyleJoint(*joint, from, to, newMember->Tag);
}

ItemBase* GameCore::SpawnPiece(const char* templatePath, ItemType type, int x, int y) {
    engine::SceneObject* object = engine::Resources::Instantiate(templatePath, ItemParent.get());
    if (!object) return nullptr;
    auto* item = object->AddComponent<ItemBase>();
    item->Type = type;
    SetItemPos(item, x, y);
    return item;
}

// Fills a 3 x 3 window centred on (x, y) with the group's earlier members. Around (3, 4), a member
// at (2, 5) goes to [0][2]; the centre stays empty.
void GameCore::ResetTempCore(int tag, int x, int y) {
    if (__Hotfix0_ResetTempCore) {
        __Hotfix0_ResetTempCore(this, tag, x, y);
        return;
    }
    mTempCore = {};
    auto group = MutualWallsDic.find(tag);
    if (group == MutualWallsDic.end() || group->second.empty()) return;
    const ItemList& members = group->second;
    // Stops before the last member, so the newly added wall must already be at the end of the
    // group when this is called.
    for (size_t i = 0; i + 1 < members.size(); ++i) {
        ItemBase* member = members[i].get();
        if (!member) continue;
        const int r = member->IndexX - x + 1;
        const int c = member->IndexY - y + 1;
        if (r < 0 || r > 2 || c < 0 || c > 2 || (r == 1 && c == 1)) continue;
        mTempCore[r][c] = member;
    }
}

void GameCore::RemoveItem(ItemBase* mItem) {
    if (__Hotfix0_RemoveItem) {
        __Hotfix0_RemoveItem(this, mItem);
        return;
    }
    if (!mItem) return;
    if (mItem->Type == ItemType::Wall && IsInsideBoard(mItem->IndexX, mItem->IndexY))
        mCore[mItem->IndexX][mItem->IndexY] = false;
    EraseItem(mAllItems, mItem);
    // Removing one linked wall removes its whole group.
    if (EraseItem(mMoveableItems, mItem) && mItem->Type == ItemType::MutualWall) RemoveGroup(mItem->Tag);
    engine::Object::Destroy(mItem->sceneObject());
}

void GameCore::RemoveGroup(int tag) {
    auto group = MutualWallsDic.find(tag);
    if (group == MutualWallsDic.end()) return;
    const ItemList members = std::move(group->second);
    MutualWallsDic.erase(group);
    for (const ItemRef& member : members) {
        EraseItem(mAllItems, member.get());
        EraseItem(mMoveableItems, member.get());
        if (member) engine::Object::Destroy(member->sceneObject());
    }
}

void GameCore::RemoveItem(int x, int y) {
    if (__Hotfix1_RemoveItem) {
        __Hotfix1_RemoveItem(this, x, y);
        return;
    }
    // When pieces share a cell, the one created last is removed.
    ItemBase* last = nullptr;
    for (const ItemRef& item : mAllItems) {
        if (item && item->IndexX == x && item->IndexY == y) last = item.get();
    }
    if (last) RemoveItem(last);
}

void GameCore::RemoveAllItems() {
    if (__Hotfix0_RemoveAllItems) {
        __Hotfix0_RemoveAllItems(this);
        return;
    }
    while (!mAllItems.empty()) {
        const ItemRef first = mAllItems.front();
        mAllItems.erase(mAllItems.begin());
        if (first) engine::Object::DestroyNow(first->sceneObject());
    }
    MutualWallsDic.clear();
    mAllItems.clear();
    mMoveableItems.clear();
}

// --- placement ---

engine::Vec3 GameCore::CellPosition(int X, int Y, float y) const {
    // Centres the board on its parent's origin, with columns along x and rows along z. With 10
    // columns, column 0 is at -4.5 and column 9 at 4.5.
    return {static_cast<float>(Y) - static_cast<float>(Column - 1) / 2.0f, y,
            static_cast<float>(X) - static_cast<float>(Line - 1) / 2.0f};
}

bool GameCore::IsInsideBoard(int x, int y) const {
    // Measures against mCore, not Line and Column, so every cell counts as outside until
    // InitStaticCore has run, and a size change needs it run again. x is tested before mCore[x] is
    // read.
    return x >= 0 && y >= 0 && x < static_cast<int>(mCore.size()) && y < static_cast<int>(mCore[x].size());
}

void GameCore::SetItemPos(ItemBase* item, int X, int Y) {
    if (__Hotfix0_SetItemPos) {
        __Hotfix0_SetItemPos(this, item, X, Y);
        return;
    }
    if (!item) return;
    engine::Transform& transform = item->transform();
    // Keeps the piece's current height. This overload also records the cell in the piece; the
    // Transform overload only positions.
    transform.SetLocalPosition(CellPosition(X, Y, transform.localPosition().y));
    item->IndexX = X;
    item->IndexY = Y;
}

void GameCore::SetItemPos(engine::Transform* item, int X, int Y, float yPos) {
    if (__Hotfix1_SetItemPos) {
        __Hotfix1_SetItemPos(this, item, X, Y, yPos);
        return;
    }
    if (item) item->SetLocalPosition(CellPosition(X, Y, yPos));
}

// True for cells that share a side: (2, 3) and (2, 4) match, while diagonal cells and the same
// cell do not. Both the wall joints and the win test use it.
bool GameCore::NextTo(ItemBase* mItem1, ItemBase* mItem2) {
    if (__Hotfix0_NextTo) return scripting::FromScript<bool>(__Hotfix0_NextTo(this, mItem1, mItem2));
    if (!mItem1 || !mItem2) return false;
    const int rows = std::abs(mItem1->IndexX - mItem2->IndexX);
    const int columns = std::abs(mItem1->IndexY - mItem2->IndexY);
    return (rows == 0 && columns == 1) || (columns == 0 && rows == 1);
}
