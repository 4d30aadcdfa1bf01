#pragma once
// Test double of the share service: records every share and answers with scripted results.
#include <deque>
#include <vector>

#include "sdk/ShareService.h"

namespace sdk {

class ScriptedShareService : public ShareService {
  public:
    // Answers at once with the next scripted result; success without a post id when none is left.
    void ShareLink(const ShareLinkContent& content, ResultHandler onResult) override;

    void Script(ShareResult result) { scripted_.push_back(std::move(result)); }
    const std::vector<ShareLinkContent>& Shares() const { return shares_; }

  private:
    std::deque<ShareResult> scripted_;
    std::vector<ShareLinkContent> shares_;
};

}  // namespace sdk
