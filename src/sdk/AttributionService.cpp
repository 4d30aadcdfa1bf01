/*
 * Keeps the developer key and application id for the desktop and logs the start of attribution.
 * The setters may run before Initialise, which uses the stored values.
 */
#include "sdk/AttributionService.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "sdk/ServiceInstance.h"

namespace sdk {
namespace {

// Developer keys are 22 letters and digits.
bool IsWellFormedKey(const std::string& key) {
    // The unsigned char parameter matters: std::isalnum is undefined for negative values.
    return key.size() == 22 &&
           std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

AttributionService& AttributionService::Current() {
    return ServiceInstance<AttributionService>::Get<DesktopAttributionService>();
}

void AttributionService::SetCurrent(std::unique_ptr<AttributionService> service) {
    ServiceInstance<AttributionService>::Set(std::move(service));
}

void DesktopAttributionService::SetDeveloperKey(const std::string& devKey) {
    devKey_ = devKey;
}

void DesktopAttributionService::SetAppId(const std::string& appId) {
    appId_ = appId;
}

void DesktopAttributionService::Initialise(const std::string& devKey, const std::string& callbackObjectName) {
    // An empty argument keeps the key given earlier through SetDeveloperKey.
    if (!devKey.empty()) devKey_ = devKey;
    if (devKey_.empty()) {
        engine::Log::Warning("attribution: no developer key set, installs are not attributed");
        return;
    }
    // A malformed key only earns a warning and the service still starts; a missing key returns
    // above with started_ untouched.
    if (!IsWellFormedKey(devKey_))
        engine::Log::Warning("attribution: the developer key is not 22 letters and digits");
    started_ = true;
    engine::Log::Info("attribution: started for " + appId_ + ", callbacks to " + callbackObjectName);
}

}  // namespace sdk
