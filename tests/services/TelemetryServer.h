#pragma once
// A loopback telemetry server that records every request it receives.
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/LoopbackServer.h"

struct ReceivedReport {
    std::string path;
    std::string contentType;
    nlohmann::json body;
};

class TelemetryServer {
  public:
    TelemetryServer() {
        server_.Routes().Post(R"(/api/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                reports_.push_back({req.path, req.get_header_value("Content-Type"),
                                    nlohmann::json::parse(req.body, nullptr, false)});
            }
            if (onReport) onReport();
            res.status = replyStatus;
            res.set_content("{\"success\":true}", "application/json");
        });
        server_.Start();
    }

    std::string BaseUrl() const { return server_.Url(); }
    std::vector<ReceivedReport> Reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }
    size_t Count() const { return Reports().size(); }

    // Runs on the server's thread inside each request, before the reply (set before the first one).
    std::function<void()> onReport;
    int replyStatus = 200;

  private:
    mutable std::mutex mutex_;
    std::vector<ReceivedReport> reports_;
    testing_support::LoopbackServer server_;
};
