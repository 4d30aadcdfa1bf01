#pragma once
// The picker table: how categories and items appear in the kit's scrolling pickers. A category row's
// Type is its screen code; an item row's Type is its category key.
#include <string>

#include "ui/TableKey.h"

class ScrollItemTemplate : public KeyedTable<ScrollItemTemplate> {
  public:
    std::string key;
    std::string Type;
    bool CanDrag = false;       // dragged onto the role rather than tapped
    bool IsPaintbrush = false;  // paints (makeup, colours)
    std::string Icon;
    std::string IconDrag;  // "" for none
    std::string Offset;
    std::string Collision;
    std::string CollisionIcon;
    bool CanMultipleChoice = false;
    std::string LevelCondition;

    static TableRows<ScrollItemTemplate> msData;
    static bool msIsInit;

    static const TableRows<ScrollItemTemplate>& Dic();
};
