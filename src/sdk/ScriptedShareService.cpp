/*
 * Records each link, then calls the handler before ShareLink returns, using up scripted results in
 * first-in, first-out order.
 */
#include "sdk/ScriptedShareService.h"

namespace sdk {

void ScriptedShareService::ShareLink(const ShareLinkContent& content, ResultHandler onResult) {
    shares_.push_back(content);
    ShareResult result;
    if (!scripted_.empty()) {
        result = std::move(scripted_.front());
        scripted_.pop_front();
    }
    if (onResult) onResult(result);
}

}  // namespace sdk
