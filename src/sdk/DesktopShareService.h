#pragma once
// Sharing on the desktop: the network's share page for the link opens in the user's browser.
// The share counts as done (without a post id) once the opener program exits with status 0.
#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/net/FramePump.h"
#include "sdk/ShareService.h"

namespace sdk {

class DesktopShareService : public ShareService {
  public:
    // `opener` is the program and leading arguments the page address is appended to.
    explicit DesktopShareService(std::vector<std::string> opener = {"xdg-open"});

    void ShareLink(const ShareLinkContent& content, ResultHandler onResult) override;
    // Reports the shares whose opener has exited; a running engine calls it every frame.
    void Pump();

    // The share page of the network for a link and a suggested text.
    static std::string SharePageUrl(const ShareLinkContent& content);

  private:
    struct PendingShare {
        pid_t opener;
        ResultHandler onResult;
    };

    std::vector<std::string> opener_;
    std::vector<PendingShare> pending_;
    engine::FramePump framePump_;
};

}  // namespace sdk
