/*
 * Routes access to the current advertising service through ServiceInstance, with DesktopAdsService
 * as the default type.
 */
#include "sdk/AdsService.h"

#include "sdk/DesktopAdsService.h"
#include "sdk/ServiceInstance.h"

namespace sdk {

AdsService& AdsService::Current() {
    return ServiceInstance<AdsService>::Get<DesktopAdsService>();
}

void AdsService::SetCurrent(std::unique_ptr<AdsService> service) {
    ServiceInstance<AdsService>::Set(std::move(service));
}

void AdsService::Raise(const AdsPlacementHandler& slot, const std::string& placeId, const std::string& msg) {
    AdsPlacementHandler handler = slot;
    // Calling an empty std::function would throw, so an empty slot is skipped.
    if (handler) handler(placeId, msg);
}

}  // namespace sdk
