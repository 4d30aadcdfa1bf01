#pragma once
// The item a role wears in a slot when nothing is chosen, keyed role key + ":" + slot name.
#include <string>

#include "ui/TableKey.h"

class DefaultDressupTemplate : public KeyedTable<DefaultDressupTemplate> {
  public:
    std::string key;
    std::string DressKey;  // the item key reported as worn
    std::string ResName;   // loaded directly, without the dress table
    std::string LocationAdjust;

    static TableRows<DefaultDressupTemplate> msData;
    static bool msIsInit;

    static const TableRows<DefaultDressupTemplate>& Dic();
};
