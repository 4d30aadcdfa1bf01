// The transfers of the desktop's HTTP client.
#include "engine/net/HttpRequest.h"

#include <curl/curl.h>

#include <cstring>

namespace engine {

bool HttpRequest::Prepare(const std::string* postBody) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        Fail("cannot create a transfer");
        return false;
    }
    easy_ = easy;
    if (!OpenPartialFile()) return false;
    const bool secure = url_.rfind("https:", 0) == 0;
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // A secure request is never redirected to a plain one.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
    if (options_.stallSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options_.stallSeconds);
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlMessage_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnReceive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : options_.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    headers_ = headers;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (postBody) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, postBody->data());
    }
    return true;
}

void HttpRequest::UpdateExpectedSize() {
    curl_off_t length = -1;
    if (easy_ &&
        curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        expectedBytes_ = length;
}

void HttpRequest::Finish(int transferResult) {
    UpdateExpectedSize();
    curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &status_);
    const auto result = static_cast<CURLcode>(transferResult);
    if (result == CURLE_WRITE_ERROR && !writeError_.empty()) {
        error_ = writeError_;
    } else if (result != CURLE_OK) {
        error_ = curl_easy_strerror(result);
        if (curlMessage_[0]) error_ += std::string(": ") + curlMessage_;
        // The system's reason ("Connection refused") is what a person can act on.
        long systemError = 0;
        curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_OS_ERRNO, &systemError);
        const std::string reason = systemError != 0 ? std::strerror(static_cast<int>(systemError)) : "";
        if (!reason.empty() && error_.find(reason) == std::string::npos) error_ += " (" + reason + ")";
    } else if (status_ >= 400) {
        error_ = "HTTP error " + std::to_string(status_);
    }
    FinishFile();
    done_ = true;
}

void HttpRequest::CloseTransfer() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
    easy_ = nullptr;
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
    headers_ = nullptr;
}

size_t HttpRequest::OnReceive(char* data, size_t size, size_t count, void* request) {
    return static_cast<HttpRequest*>(request)->Receive(data, size * count);
}

}  // namespace engine
