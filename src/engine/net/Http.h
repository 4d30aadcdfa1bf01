#pragma once
// The engine's HTTP client: requests run without blocking and advance when Pump() is called. While an
// engine runs it pumps the client once per frame. The client owns every request in flight; callers
// hold shared handles.
#include <memory>
#include <string>
#include <vector>

#include "engine/net/FramePump.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class Http {
  public:
    Http();
    // Requests still in flight end with the error "aborted".
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    std::shared_ptr<HttpRequest> Get(std::string url, HttpOptions options = {});
    std::shared_ptr<HttpRequest> Post(std::string url, std::string body, HttpOptions options = {});

    // Moves every transfer forward without waiting and completes the finished ones.
    void Pump();
    size_t InFlight() const { return inFlight_.size(); }

    // The game's client.
    static Http& Current();

  private:
    std::shared_ptr<HttpRequest> Start(std::string url, const std::string* postBody, HttpOptions options);
    void CompleteFinishedTransfers();

    void* multi_ = nullptr;  // CURLM handle
    std::vector<std::shared_ptr<HttpRequest>> inFlight_;
    FramePump framePump_;
};

}  // namespace engine
