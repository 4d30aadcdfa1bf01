#pragma once
// Start-up of the social network's SDK that shares links (see ShareService.h for the sharing itself).
#include <functional>
#include <string>

namespace sdk {

struct SocialSdkInfo {
    std::string appId;
    std::string graphApiVersion;
};

class SocialSdk {
  public:
    using InitComplete = std::function<void(const SocialSdkInfo& info)>;

    // Runs `onInitComplete` once the SDK is ready. The desktop share page needs no registered
    // application, so it is ready at once.
    static void Initialise(const InitComplete& onInitComplete);
    static bool IsInitialised() { return initialised_; }

    static constexpr const char* kDesktopAppId = "zorbly-desktop";
    static constexpr const char* kGraphApiVersion = "share-page";

  private:
    static inline bool initialised_ = false;
};

}  // namespace sdk
