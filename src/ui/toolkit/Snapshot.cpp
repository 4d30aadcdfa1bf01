/*
 * Answers button names sent to it as text; registering the handler under its method name lets
 * SendTextMessage find it, and names it does not know are ignored.
 */
#include "ui/toolkit/Snapshot.h"

#include "sound/Common.h"

Snapshot::Snapshot() {
    RegisterTextMethod("OnSnapshotButtonClick", &Snapshot::OnSnapshotButtonClick);
}

void Snapshot::OnSnapshotButtonClick(const std::string& buttonName) {
    if (buttonName == "ButtonShare" || buttonName == "ButtonEmail" || buttonName == "ButtonPhotos") {
        Common::PlaySoundEffect("Common:button");
    } else if (buttonName == "ButtonClose") {
        Common::PlaySoundEffect("Common:button");
        if (OnClickClose) OnClickClose();
    }
}
