#include "board/GameCoreSlots.h"

#include "board/GameCore.h"

// Registered by class and slot name, so the hotfix loader finds every slot of a method.
ZORBLY_DEFINE_OVERRIDE_SLOTS(GameCore, GAMECORE_OVERRIDE_SLOTS)
