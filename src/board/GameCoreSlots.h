#pragma once
// The board's script override slots, one line each (the line kinds are in scripting/OverrideSlot.h).
// A new slotted method is one line here and the slot check at the top of its body. The slot names
// are what published hotfix scripts install into: never rename one.
#define GAMECORE_OVERRIDE_SLOTS(SLOT)                                                    \
    SLOT(Ctor, 0, ctor)                                                                  \
    SLOT(Ctor, 1, ctor)                                                                  \
    SLOT(Method, 0, Init)                                                                \
    SLOT(Method, 0, InitBg)                                                              \
    SLOT(Method, 0, ResetSize)                                                           \
    SLOT(Method, 0, InitStaticCore)                                                      \
    SLOT(Method, 0, SaveLevelInfo, bool(int, std::optional<std::vector<int>>))           \
    SLOT(Method, 1, SaveLevelInfo, bool(int, int, int, std::optional<std::vector<int>>)) \
    SLOT(Method, 0, LoadLevelInfo)                                                       \
    SLOT(Method, 0, SaveTempInfo)                                                        \
    SLOT(Method, 0, ResetTempInfo)                                                       \
    SLOT(Method, 0, Move)                                                                \
    SLOT(Hidden, 0, Tail)                                                                \
    SLOT(Method, 0, MoveItem)                                                            \
    SLOT(Method, 0, CreateItem)                                                          \
    SLOT(Method, 0, RemoveAllItems)                                                      \
    SLOT(Method, 0, RemoveItem, void(ItemBase*))                                         \
    SLOT(Method, 1, RemoveItem, void(int, int))                                          \
    SLOT(Method, 0, ResetTempCore)                                                       \
    SLOT(Method, 0, NextTo)                                                              \
    SLOT(Method, 0, GetWillMoveDis)                                                      \
    SLOT(Method, 0, SetItemPos, void(ItemBase*, int, int))                               \
    SLOT(Method, 1, SetItemPos, void(engine::Transform*, int, int, float))               \
    SLOT(Method, 0, MoveItemTo)                                                          \
    SLOT(Method, 0, RefreshBg)
