#pragma once
// The piece component: what a board cell holds, where it stands and how far it slides this move.
#include "board/level/ItemType.h"
#include "engine/Component.h"

class ItemBase : public engine::Cloneable<ItemBase> {
  public:
    ItemType Type = ItemType::Floor;
    int IndexX = -1;   // row, 0 at the Down edge
    int IndexY = -1;   // column, 0 at the Left edge
    int Tag = -1;      // linked group key of a MutualWall; -1 for other kinds
    int MoveDis = -1;  // cells to slide in the move being resolved; -1 = not yet computed
    int TempIndexX = -1;
    int TempIndexY = -1;

    // Saves / restores the cell only; the scene object is not touched.
    void SaveTmepIndex() {
        TempIndexX = IndexX;
        TempIndexY = IndexY;
    }
    void GoBack() {
        IndexX = TempIndexX;
        IndexY = TempIndexY;
    }
};
