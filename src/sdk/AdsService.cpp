#include "sdk/AdsService.h"

#include "sdk/DesktopAdsService.h"

namespace sdk {
namespace {

std::unique_ptr<AdsService>& Installed() {
    static std::unique_ptr<AdsService> service;
    return service;
}

}  // namespace

AdsService& AdsService::Current() {
    std::unique_ptr<AdsService>& service = Installed();
    if (!service) service = std::make_unique<DesktopAdsService>();
    return *service;
}

void AdsService::SetCurrent(std::unique_ptr<AdsService> service) {
    Installed() = std::move(service);
}

void AdsService::Raise(const AdsPlacementHandler& slot, const std::string& placeId, const std::string& msg) {
    AdsPlacementHandler handler = slot;
    if (handler) handler(placeId, msg);
}

}  // namespace sdk
