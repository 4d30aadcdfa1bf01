/*
 * Sets the initialised flag first, then runs the handler before returning.
 */
#include "sdk/SocialSdk.h"

namespace sdk {

void SocialSdk::Initialise(const InitComplete& onInitComplete) {
    initialised_ = true;
    if (onInitComplete) onInitComplete({kDesktopAppId, kGraphApiVersion});
}

}  // namespace sdk
