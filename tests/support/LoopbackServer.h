#pragma once
// An HTTP server on 127.0.0.1 and a free port, serving from its own thread while the test runs.
#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_support {

class LoopbackServer {
  public:
    // One request per connection: an idle kept-alive connection would hold Stop() for a second.
    LoopbackServer() { server_.set_keep_alive_max_count(1); }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Routes() { return server_; }

    // Binds and serves; call after the routes are set.
    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Without a port the server never runs: fail here instead of waiting for it.
        if (port_ < 0) throw std::runtime_error("the loopback server found no free port");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is ignored until the server runs.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    int Port() const { return port_; }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace testing_support
