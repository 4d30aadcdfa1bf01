/*
 * Keeps the share service behind one static pointer, which Current fills on first use.
 */
#include "sdk/ShareService.h"

#include "sdk/DesktopShareService.h"

namespace sdk {
namespace {

std::unique_ptr<ShareService>& Installed() {
    static std::unique_ptr<ShareService> service;
    return service;
}

}  // namespace

ShareService& ShareService::Current() {
    std::unique_ptr<ShareService>& service = Installed();
    if (!service) service = std::make_unique<DesktopShareService>();
    return *service;
}

// Destroys the previous service, so references obtained from Current end here; null makes the next
// Current build the desktop one.
void ShareService::SetCurrent(std::unique_ptr<ShareService> service) {
    Installed() = std::move(service);
}

}  // namespace sdk
