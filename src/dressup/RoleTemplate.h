#pragma once
// The selectable roles of the kit: picker icon and object template of each.
#include <string>

#include "ui/TableKey.h"

class RoleTemplate : public KeyedTable<RoleTemplate> {
  public:
    std::string key;
    std::string Icon;
    std::string Prefab;  // path of the role's object template

    static TableRows<RoleTemplate> msData;
    static bool msIsInit;

    static const TableRows<RoleTemplate>& Dic();
};
