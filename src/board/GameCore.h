#pragma once
// One puzzle board: its size, fixed-wall grid, pieces and linked groups, the slide rules, the win
// test and level files, together with the scene objects that show it below "LevelInfo".
//
// A plain object owned by its screen. The scene tree owns the piece objects; the board keeps Refs.
// Every method and constructor first consults its script override slot (see OverrideSlot.h).
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "board/GameCoreSlots.h"
#include "board/ItemBase.h"
#include "board/Timer.h"
#include "board/level/Direction.h"
#include "board/level/ItemType.h"
#include "board/level/LevelData.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "scripting/OverrideSlot.h"
#include "ui/core/Delegates.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class GameCore {
  public:
    using ItemRef = engine::Ref<ItemBase>;
    using ItemList = std::vector<ItemRef>;
    template <class T>
    using Grid = std::vector<std::vector<T>>;

    static constexpr int MaxLine = 20;
    static constexpr int MaxColumn = 20;
    // The last level file and the first file of the replay cycle; -1 until the configuration is read.
    static int MaxLevel;
    static int StartLevel;

    int Line = -1;
    int Column = -1;
    Grid<bool> mCore;          // fixed walls: the only obstacle grid the slide rules read
    Grid<ItemType> mTypeCore;  // kind placed in each cell; moves do not update it
    ItemList mMoveableItems;   // creation order = tie-break order of the slide rules
    ItemList mAllItems;        // creation order = order in level files
    std::map<int, ItemList> MutualWallsDic;
    ItemRef RedBall;
    ItemRef BlueBall;
    engine::Ref<engine::Transform> ItemParent;
    engine::Ref<engine::Transform> BgItemsRoot;
    engine::Ref<engine::SceneObject> LevelInfo;
    std::vector<int> CurrentTipsOrder;
    std::array<std::array<ItemRef, 3>, 3> mTempCore;
    engine::Ref<Timer> mTimer;
    std::vector<int> PlayedList;
    bool SameSpeed = true;
    float mMoveSpeed = 0.1f;  // seconds per cell, or per slide when SameSpeed is false
    ED_1Param<bool> OnStartMove;
    ED_1Param<bool> OnMoveEnd;
    ED_Void OnFinish;
    ED_Void OnLevelLoaded;  // the pieces were replaced by a level's layout (or by nothing on failure)

    GameCore();
    GameCore(int x, int y);
    ~GameCore();
    GameCore(const GameCore&) = delete;
    GameCore& operator=(const GameCore&) = delete;

    // Ends with the board: a move ending after the board is gone calls nothing, and scripts that
    // kept the board get an error instead of a stale read.
    const std::shared_ptr<engine::ObjectLife>& life() const { return life_; }

    // --- set-up ---
    void Init();
    void InitBg();
    void ResetSize();
    void InitStaticCore();
    void RefreshBg();

    // --- pieces ---
    void CreateItem(ItemType type, int x, int y, int tag);
    void RemoveItem(ItemBase* mItem);
    void RemoveItem(int x, int y);
    void RemoveAllItems();
    void ResetTempCore(int tag, int x, int y);
    void SetItemPos(ItemBase* item, int X, int Y);
    void SetItemPos(engine::Transform* item, int X, int Y, float yPos);
    bool NextTo(ItemBase* mItem1, ItemBase* mItem2);

    // --- slides ---
    void Move(Direction direction);
    int GetWillMoveDis(ItemBase* mItem, Direction direction);
    void MoveItem(ItemBase* item, Direction direction);
    void MoveItemTo(ItemBase* item, int X, int Y, float time);
    void SaveTempInfo();
    void ResetTempInfo();
    // Shortens the balls' trails frame by frame; start it on a component.
    engine::Routine Tail();

    // --- level files ---
    void LoadLevelInfo(int levelIndex);
    // True when the level file was written (an override reports what its function returns).
    bool SaveLevelInfo(int levelIndex, std::optional<std::vector<int>> order);
    bool SaveLevelInfo(int levelIndex, int x, int y, std::optional<std::vector<int>> order);
    // The board's size and pieces as level data, with `order` as its hint order.
    LevelData CurrentLevel(std::optional<std::vector<int>> order) const;

    // Script override slots, one per method and constructor.
    ZORBLY_DECLARE_OVERRIDE_SLOTS(GAMECORE_OVERRIDE_SLOTS)

  private:
    // Local position of a cell in the board's plane, at height y.
    engine::Vec3 CellPosition(int X, int Y, float y) const;
    bool IsInsideBoard(int x, int y) const;
    ItemBase* SpawnPiece(const char* templatePath, ItemType type, int x, int y);
    void PlaceBall(ItemRef& ball, ItemType type, int x, int y);
    void AddLinkedWall(int x, int y, int tag);
    void JoinToNewMember(ItemBase* earlier, ItemBase* newMember);
    void RemoveGroup(int tag);
    int FreeRun(const ItemBase& piece, Direction direction) const;
    ItemBase* NearestBlocker(const ItemBase& piece, Direction direction, int within, int& distance) const;
    // Gives every member of group `tag` the group's smallest distance and returns it.
    int ResolveGroupDistance(int tag, Direction direction);
    void EndMove(bool moved);
    void LoadLevelFromBundle(int levelIndex);

    std::shared_ptr<engine::ObjectLife> life_ = std::make_shared<engine::ObjectLife>();
};
