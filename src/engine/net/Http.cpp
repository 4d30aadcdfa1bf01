#include "engine/net/Http.h"

namespace engine {

std::shared_ptr<HttpRequest> Http::Get(std::string url, HttpOptions options) {
    return Start(std::move(url), nullptr, std::move(options));
}

std::shared_ptr<HttpRequest> Http::Post(std::string url, std::string body, HttpOptions options) {
    // Passing the address of a local is fine because Prepare() has libcurl copy the body before
    // Start() returns.
    return Start(std::move(url), &body, std::move(options));
}

Http& Http::Current() {
    static Http client;
    return client;
}

}  // namespace engine
