#pragma once
// The social network's link sharing, as the game uses it: share one link, get one result.
#include <functional>
#include <memory>
#include <string>

namespace sdk {

struct ShareLinkContent {
    std::string contentUrl;
    std::string title;
    std::string description;
    std::string photoUrl;  // empty: none
};

struct ShareResult {
    bool cancelled = false;
    std::string error;   // empty when none
    std::string postId;  // may be empty
};

class ShareService {
  public:
    using ResultHandler = std::function<void(const ShareResult&)>;

    virtual ~ShareService() = default;
    // Starts a share; `onResult` runs once, on the main thread.
    virtual void ShareLink(const ShareLinkContent& content, ResultHandler onResult) = 0;

    // The service of this run: the desktop one unless another was installed.
    static ShareService& Current();
    static void SetCurrent(std::unique_ptr<ShareService> service);
};

}  // namespace sdk
