#include "play/MiniGameSlots.h"

#include "play/MiniGame.h"

// Registered by class and slot name, so the hotfix loader finds every slot of a method.
ZORBLY_DEFINE_OVERRIDE_SLOTS(MiniGame, MINIGAME_OVERRIDE_SLOTS)
