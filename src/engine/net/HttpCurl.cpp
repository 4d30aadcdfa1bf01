// The HTTP client on the desktop's transfer library.
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>

namespace engine {
namespace {

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

}  // namespace

Http::Http() : framePump_("__HttpClient__", [this] { Pump(); }) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    multi_ = curl_multi_init();
}

Http::~Http() {
    for (const auto& request : inFlight_) {
        curl_multi_remove_handle(Multi(multi_), request->easy_);
        request->Fail("aborted");
    }
    curl_multi_cleanup(Multi(multi_));
}

std::shared_ptr<HttpRequest> Http::Start(std::string url, const std::string* postBody, HttpOptions options) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), std::move(options)));
    if (!request->Prepare(postBody)) return request;
    if (curl_multi_add_handle(Multi(multi_), request->easy_) != CURLM_OK) {
        request->Fail("cannot start the transfer");
        return request;
    }
    inFlight_.push_back(request);
    framePump_.Attach();
    return request;
}

void Http::Pump() {
    if (inFlight_.empty()) return;
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    CompleteFinishedTransfers();
    for (const auto& request : inFlight_) request->UpdateExpectedSize();
}

void Http::CompleteFinishedTransfers() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                               [easy](const auto& request) { return request->easy_ == easy; });
        curl_multi_remove_handle(Multi(multi_), easy);
        if (it == inFlight_.end()) continue;
        (*it)->Finish(result);
        (*it)->CloseTransfer();
        inFlight_.erase(it);
    }
}

}  // namespace engine
