/*
 * Refreshes a marked component and clears the mark afterwards, so a Dirty() call made inside
 * OnDoRefresh is cleared too.
 */
#include "dressup/DirtyObject.h"

void DirtyObject::SuperUpdate() {
    if (!mIsDirty) return;
    OnDoRefresh();
    mIsDirty = false;
}
