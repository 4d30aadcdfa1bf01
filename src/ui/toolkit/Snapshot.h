#pragma once
// Receives the button names the snapshot popup forwards: plays the button sound and raises a close
// event for the close button.
#include <string>

#include "engine/Component.h"
#include "ui/core/Delegates.h"
#include "ui/toolkit/TextMessageTarget.h"

class Snapshot : public engine::Cloneable<Snapshot>, public TextMessageTarget {
  public:
    using EventClose = Multicast<void()>;

    EventClose OnClickClose;
    bool mCanSave = true;

    Snapshot();

    void OnSnapshotButtonClick(const std::string& buttonName);
    void ChangeToCanSave() { mCanSave = true; }
};
