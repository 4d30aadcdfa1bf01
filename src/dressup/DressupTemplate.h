#pragma once
// The dress table: what an item key loads (an object template, a texture or a custom-dress recipe),
// which change effects it plays and where. Filled on first use; Tem("Crown_01") finds a row.
#include <string>
#include <string_view>

#include "ui/TableKey.h"

class DressupTemplate : public KeyedTable<DressupTemplate> {
  public:
    std::string key;
    std::string Type;            // the group: a role slot name or a prop, tool or second-role group
    std::string LocationAdjust;  // colour rows: red_green_blue_alpha, 0-255 each
    std::string ResName;         // comma-separated for skins and two-piece props; a recipe for custom dresses
    std::string EffectPoint;     // anchors of the change effects, comma-separated
    std::string EffectName;      // effect templates paired with EffectPoint
    std::string HeadIndex;       // attach-point, ornament, brush-texture or texture suffix

    static TableRows<DressupTemplate> msData;
    static bool msIsInit;

    static const TableRows<DressupTemplate>& Dic();
    // group + "_" + the number in two digits: the key form of every item.
    static std::string GroupKey(std::string_view group, int number);
};
