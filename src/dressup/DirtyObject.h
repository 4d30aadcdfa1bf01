#pragma once
// A component that refreshes once, on the next frame, after it has been marked; new ones start marked.
#include "engine/Component.h"

class DirtyObject : public engine::Cloneable<DirtyObject> {
  public:
    void Dirty() { mIsDirty = true; }
    bool IsDirty() const { return mIsDirty; }
    void IsDirty(bool dirty) { mIsDirty = dirty; }

    void Update() override { SuperUpdate(); }

    virtual void OnDoRefresh() {}
    virtual void SuperUpdate();

  protected:
    bool mIsDirty = true;
};
