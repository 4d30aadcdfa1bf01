#pragma once
// One HTTP transfer run by engine::Http. Callers keep the shared handle and poll it (or await it in a
// routine) until isDone().
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpOptions {
    std::vector<std::pair<std::string, std::string>> headers;
    // Whole transfer; 0 = no limit.
    std::chrono::milliseconds timeout{0};
    std::chrono::milliseconds connectTimeout{15000};
    // A transfer that receives nothing for this long fails; 0 = wait forever.
    long stallSeconds = 30;
    // Empty: the reply is kept in body(). Otherwise it is written to this file, which appears only
    // when the whole reply arrived.
    std::filesystem::path downloadFile;
};

class HttpRequest {
  public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool isDone() const { return done_; }
    // Why the request failed (transport failure or HTTP status >= 400); empty while running and on
    // success.
    const std::string& error() const { return error_; }
    // HTTP status of the reply, 0 without one.
    long status() const { return status_; }
    const std::string& body() const { return body_; }
    const std::string& url() const { return url_; }
    uint64_t downloadedBytes() const { return downloadedBytes_; }
    // Size the server announced, -1 when unknown.
    int64_t expectedBytes() const { return expectedBytes_; }
    // Fraction of the reply received, 0 to 1; 1 once it succeeded.
    float progress() const;

  private:
    friend class Http;
    HttpRequest(std::string url, HttpOptions options);

    // Prepares the transfer; false when it could not start (error() says why, the request is done).
    bool Prepare(const std::string* postBody);
    // Opens the partial download file when the reply goes to a file; false (and failed) when it cannot.
    bool OpenPartialFile();
    // The transfer's write callback; a short count makes it fail.
    static size_t OnReceive(char* data, size_t size, size_t count, void* request);
    size_t Receive(const char* data, size_t size);
    void UpdateExpectedSize();
    void Finish(int transferResult);
    // Closes the download file and moves it into place when the transfer succeeded, else removes it.
    void FinishFile();
    void Fail(std::string reason);
    void CloseTransfer();
    std::filesystem::path PartialFile() const;

    std::string url_;
    HttpOptions options_;
    void* easy_ = nullptr;     // the transfer's CURL handle
    void* headers_ = nullptr;  // its curl_slist of request headers
    std::FILE* file_ = nullptr;
    char curlMessage_[256] = {};
    bool done_ = false;
    std::string error_;
    std::string writeError_;  // why the reply could not be written to its file
    long status_ = 0;
    std::string body_;
    uint64_t downloadedBytes_ = 0;
    int64_t expectedBytes_ = -1;
};

}  // namespace engine
