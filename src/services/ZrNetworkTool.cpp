/*
 * Joins the base address and a path, checks the escaped result and posts one JSON body to it from
 * a coroutine. SendMessage chooses between posting and dropping while it is being called; after
 * that, the routine it returned does the waiting.
 */
#include "services/ZrNetworkTool.h"

#include "engine/Log.h"
#include "engine/data/Settings.h"
#include "engine/net/Http.h"
#include "engine/net/Uri.h"

namespace {

bool HasServer(const std::string& url) {
    // With no base address set, ServerUrl yields a bare "/api/..." path, which fails this prefix
    // test.
    return (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) &&
           engine::IsWellFormedAbsoluteUri(url);
}

// The message is already text, so the routine owns everything it uses.
engine::Routine Post(std::string url, std::string json) {
    engine::HttpOptions options;
    options.headers = {{"Content-Type", "application/json"}};
    std::shared_ptr<engine::HttpRequest> request =
        engine::Http::Current().Post(std::move(url), std::move(json), options);
    co_await request;
}

engine::Routine Dropped(std::string url) {
    engine::Log::Info("no telemetry server set; report to " + url + " dropped");
    co_return;
}

}  // namespace

std::string ZrNetworkTool::ServerUrl(const char* path) {
    std::string base = engine::Settings::Current().TelemetryBaseUrl();
    if (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

void ZrNetworkTool::SendMessageToServer(const std::string& url, const GUserDto& item) {
    StartRoutine(SendMessage(url, item));
}

// Not a coroutine itself: it reads both references before it returns, so callers may pass
// temporaries.
engine::Routine ZrNetworkTool::SendMessage(const std::string& url, const GUserDto& item) {
    std::string escaped = engine::EscapeUriString(url);
    if (!HasServer(escaped)) return Dropped(std::move(escaped));
    return Post(std::move(escaped), item.ToJsonText());
}
