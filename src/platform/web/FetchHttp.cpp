// The engine's HTTP client on the browser's Fetch: transfers run in the page between frames; Pump()
// completes the finished ones, so callers see the same polling interface as on the desktop. The
// browser follows redirects and refuses mixed content, so a secure request never lands on plain HTTP.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/net/Http.h"
#include "engine/net/Uri.h"

namespace engine {
namespace {

// What the page reports about one transfer; the request polls it.
struct FetchTransfer {
    // Null until emscripten_fetch returns; from then on it belongs to this struct's request and is
    // released in CloseTransfer.
    emscripten_fetch_t* fetch = nullptr;
    // Set on success and on failure alike; Finish tells the two apart by the HTTP status.
    bool finished = false;
    uint64_t loaded = 0;
    // Stays -1 while the response size is unknown.
    int64_t total = -1;
    std::vector<std::string> headerText;  // name, value, ... kept alive for the page
    std::vector<const char*> headers;
    // A copy of the post body, since the fetch is handed a pointer into it and the caller's string
    // may be gone before the transfer ends.
    std::string body;
};

FetchTransfer* TransferOf(void* handle) {
    return static_cast<FetchTransfer*>(handle);
}

void OnProgress(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<FetchTransfer*>(fetch->userData);
    // A progress report covers one chunk, so its offset is added: offset 4096 with 1024 bytes
    // gives 5120 loaded.
    transfer->loaded = fetch->dataOffset + fetch->numBytes;
    if (fetch->totalBytes > 0) transfer->total = static_cast<int64_t>(fetch->totalBytes);
}

void OnEnd(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<FetchTransfer*>(fetch->userData);
    // Only the flag and the sizes are recorded here; the request itself changes state later,
    // inside Pump.
    transfer->finished = true;
    transfer->loaded = fetch->numBytes;
    if (fetch->totalBytes > 0) transfer->total = static_cast<int64_t>(fetch->totalBytes);
}

}  // namespace

Http::Http() : framePump_("__HttpClient__", [this] { Pump(); }) {}

Http::~Http() {
    for (const auto& request : inFlight_) request->Fail("aborted");
}

std::shared_ptr<HttpRequest> Http::Start(std::string url, const std::string* postBody, HttpOptions options) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), std::move(options)));
    // A request that fails here is returned with its error but never enters inFlight_, which lets
    // CompleteFinishedTransfers use easy_ without a null check.
    if (!request->Prepare(postBody)) return request;
    inFlight_.push_back(request);
    framePump_.Attach();
    return request;
}

void Http::Pump() {
    CompleteFinishedTransfers();
    for (const auto& request : inFlight_) request->UpdateExpectedSize();
}

void Http::CompleteFinishedTransfers() {
    // Running requests move to the front and finished ones to the back, each group in start order:
    // A done, B running, C done becomes B, A, C, and A and C are then completed.
    auto finished = std::stable_partition(inFlight_.begin(), inFlight_.end(), [](const auto& request) {
        return !TransferOf(request->easy_)->finished;
    });
    // The finished requests leave inFlight_ before the first one is completed, so the list is
    // already settled when Finish runs.
    std::vector<std::shared_ptr<HttpRequest>> done(finished, inFlight_.end());
    inFlight_.erase(finished, inFlight_.end());
    for (const auto& request : done) {
        // Finish reads the status and body out of the fetch, so it has to come before
        // CloseTransfer, which frees them.
        request->Finish(0);
        request->CloseTransfer();
    }
}

bool HttpRequest::Prepare(const std::string* postBody) {
    // The page would resolve a relative address against the site; the engine's requests name their
    // server, as on the desktop.
    const bool web = url_.rfind("http://", 0) == 0 || url_.rfind("https://", 0) == 0;
    if (!web || !IsWellFormedAbsoluteUri(url_)) {
        Fail("not an absolute http or https address: \"" + url_ + "\"");
        return false;
    }
    if (!OpenPartialFile()) return false;
    auto* transfer = new FetchTransfer();
    easy_ = transfer;
    for (const auto& [name, value] : options_.headers) {
        transfer->headerText.push_back(name);
        transfer->headerText.push_back(value);
    }
    // Pointers are taken only once headerText is full, because a growing vector moves its strings
    // and would leave earlier pointers dangling. The null added afterwards ends the list for the
    // fetch API.
    for (const std::string& text : transfer->headerText) transfer->headers.push_back(text.c_str());
    transfer->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, postBody ? "POST" : "GET");
    // The whole response is held in memory until Finish passes it on, so nothing is written while
    // the transfer runs.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = transfer;
    attr.onsuccess = OnEnd;
    attr.onerror = OnEnd;
    attr.onprogress = OnProgress;
    attr.timeoutMSecs = static_cast<unsigned long>(options_.timeout.count());
    attr.requestHeaders = transfer->headers.data();
    if (postBody) {
        transfer->body = *postBody;
        attr.requestData = transfer->body.data();
        attr.requestDataSize = transfer->body.size();
    }
    transfer->fetch = emscripten_fetch(&attr, url_.c_str());
    if (!transfer->fetch) {
        Fail("cannot start the transfer");
        return false;
    }
    return true;
}

void HttpRequest::UpdateExpectedSize() {
    // Without a transfer, as after CloseTransfer, the last known sizes stay as they are.
    if (!easy_) return;
    downloadedBytes_ = TransferOf(easy_)->loaded;
    expectedBytes_ = TransferOf(easy_)->total;
}

void HttpRequest::Finish(int) {
    UpdateExpectedSize();
    emscripten_fetch_t* fetch = TransferOf(easy_)->fetch;
    status_ = fetch->status;
    // Status 0 means no HTTP response arrived at all; a 404 did arrive and becomes "HTTP error
    // 404", and its body is not stored.
    if (status_ == 0) {
        error_ = "cannot reach " + url_;
    } else if (status_ >= 400) {
        error_ = "HTTP error " + std::to_string(status_);
    } else {
        downloadedBytes_ = 0;
        // The body goes over in a single call, and a count short of its size is reported as a
        // write error.
        if (Receive(fetch->data, fetch->numBytes) != fetch->numBytes)
            error_ = "cannot write " + PartialFile().string();
    }
    FinishFile();
    done_ = true;
}

void HttpRequest::CloseTransfer() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (FetchTransfer* transfer = TransferOf(easy_)) {
        // The fetch is closed while the transfer still exists, because closing an unfinished one
        // can call OnEnd, which writes to the transfer. The pointers are nulled, so a second call
        // does nothing.
        if (transfer->fetch) emscripten_fetch_close(transfer->fetch);
        delete transfer;
    }
    easy_ = nullptr;
}

}  // namespace engine
