/*
 * Builds the fixed table of four roles, keys "1001" to "1004", on the first call of Dic and hands
 * back that same table on later calls.
 */
#include "dressup/RoleTemplate.h"

TableRows<RoleTemplate> RoleTemplate::msData;
bool RoleTemplate::msIsInit = false;

const TableRows<RoleTemplate>& RoleTemplate::Dic() {
    if (msIsInit) return msData;
    msIsInit = true;
    msData.Add({{}, "1001", "PonyIcon_01", "Entities/Character/Prefab/princess_01"});
    msData.Add({{}, "1002", "PonyIcon_02", "Entities/Character/Prefab/princess_02"});
    msData.Add({{}, "1003", "PonyIcon_03", "Entities/Character/Prefab/princess_03"});
    msData.Add({{}, "1004", "PonyIcon_04", "Entities/Character/Prefab/princess_04"});
    return msData;
}
