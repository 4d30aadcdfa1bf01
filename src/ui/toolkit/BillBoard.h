#pragma once
// Keeps its object facing the way the main camera looks (or, with LookIn, towards the camera).
#include "engine/Component.h"

class BillBoard : public engine::Cloneable<BillBoard> {
  public:
    bool LookIn = false;

    void Update() override { OnUpdate(); }
    void UpdateImmediate() { OnUpdate(); }

  protected:
    virtual void OnUpdate();
};
