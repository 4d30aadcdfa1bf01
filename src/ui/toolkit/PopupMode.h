#pragma once
#include <cstdint>

// Entrance and exit animation of a popup box.
enum class PopupMode : int32_t {
    ScaleOutback = 0,
    ScaleOutbackWithAlpha = 1,
    RotateMoveWithAlpha = 2,
    Animator = 3,
};
