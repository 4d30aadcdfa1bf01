#pragma once
// Keeps the shown children of a UI element side by side, centred on it, so a row of digits stays
// centred whatever number of them is shown.
#include "engine/Component.h"

class CenteredRow : public engine::Cloneable<CenteredRow> {
  public:
    float spacing = 0;  // UI units between neighbours

    void LateUpdate() override;
};
