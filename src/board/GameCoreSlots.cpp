/*
 * Defines the static slots through which scripts can replace the board's methods. In the level and
 * slide code, a method tests its slot first; if the slot is filled, the call and its arguments go
 * to the script and the C++ body is skipped. The slots are static, so a replacement applies to all
 * boards at once. The name string repeats the member's identifier and must change together with
 * it, or lookup by name no longer matches.
 */
#include "board/GameCore.h"

// Registered by class and slot name, so the hotfix loader finds every slot of a method.
scripting::OverrideSlot GameCore::_c__Hotfix0_ctor{"GameCore", "_c__Hotfix0_ctor"};
scripting::OverrideSlot GameCore::_c__Hotfix1_ctor{"GameCore", "_c__Hotfix1_ctor"};
scripting::OverrideSlot GameCore::__Hotfix0_Init{"GameCore", "__Hotfix0_Init"};
scripting::OverrideSlot GameCore::__Hotfix0_InitBg{"GameCore", "__Hotfix0_InitBg"};
scripting::OverrideSlot GameCore::__Hotfix0_ResetSize{"GameCore", "__Hotfix0_ResetSize"};
scripting::OverrideSlot GameCore::__Hotfix0_InitStaticCore{"GameCore", "__Hotfix0_InitStaticCore"};
// The digit tells overloads apart: Hotfix0 is the save that takes its size and pieces from the
// board, Hotfix1 the one given x and y.
scripting::OverrideSlot GameCore::__Hotfix0_SaveLevelInfo{"GameCore", "__Hotfix0_SaveLevelInfo"};
scripting::OverrideSlot GameCore::__Hotfix1_SaveLevelInfo{"GameCore", "__Hotfix1_SaveLevelInfo"};
scripting::OverrideSlot GameCore::__Hotfix0_LoadLevelInfo{"GameCore", "__Hotfix0_LoadLevelInfo"};
scripting::OverrideSlot GameCore::__Hotfix0_SaveTempInfo{"GameCore", "__Hotfix0_SaveTempInfo"};
scripting::OverrideSlot GameCore::__Hotfix0_ResetTempInfo{"GameCore", "__Hotfix0_ResetTempInfo"};
scripting::OverrideSlot GameCore::__Hotfix0_Move{"GameCore", "__Hotfix0_Move"};
scripting::OverrideSlot GameCore::__Hotfix0_Tail{"GameCore", "__Hotfix0_Tail"};
scripting::OverrideSlot GameCore::__Hotfix0_MoveItem{"GameCore", "__Hotfix0_MoveItem"};
scripting::OverrideSlot GameCore::__Hotfix0_CreateItem{"GameCore", "__Hotfix0_CreateItem"};
scripting::OverrideSlot GameCore::__Hotfix0_RemoveAllItems{"GameCore", "__Hotfix0_RemoveAllItems"};
scripting::OverrideSlot GameCore::__Hotfix0_RemoveItem{"GameCore", "__Hotfix0_RemoveItem"};
scripting::OverrideSlot GameCore::__Hotfix1_RemoveItem{"GameCore", "__Hotfix1_RemoveItem"};
scripting::OverrideSlot GameCore::__Hotfix0_ResetTempCore{"GameCore", "__Hotfix0_ResetTempCore"};
scripting::OverrideSlot GameCore::__Hotfix0_NextTo{"GameCore", "__Hotfix0_NextTo"};
// Distance calls nested inside the slide rules also pass through this slot, so a replacement
// affects blockers and linked groups too.
scripting::OverrideSlot GameCore::__Hotfix0_GetWillMoveDis{"GameCore", "__Hotfix0_GetWillMoveDis"};
scripting::OverrideSlot GameCore::__Hotfix0_SetItemPos{"GameCore", "__Hotfix0_SetItemPos"};
scripting::OverrideSlot GameCore::__Hotfix1_SetItemPos{"GameCore", "__Hotfix1_SetItemPos"};
scripting::OverrideSlot GameCore::__Hotfix0_MoveItemTo{"GameCore", "__Hotfix0_MoveItemTo"};
scripting::OverrideSlot GameCore::__Hotfix0_RefreshBg{"GameCore", "__Hotfix0_RefreshBg"};
