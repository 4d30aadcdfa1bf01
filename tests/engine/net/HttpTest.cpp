/*
 * Drives the HTTP client against a server on the loopback interface, covering results, failures,
 * parallel requests, downloads and shutdown. Get and Post return a shared request at once, and it
 * completes while Pump() runs, called either by a test's loop or by a running Engine. A request
 * ends with isDone() set and, on failure, an error text; status stays 0 if no reply came. With
 * downloadFile set, the body goes to a file with the suffix .part that takes the final name once
 * the transfer has succeeded.
 */
#include "engine/net/Http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "support/LoopbackServer.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using engine::Http;
using engine::HttpOptions;
using engine::HttpRequest;
using namespace std::chrono_literals;

// Pumps as a frame loop would until every request is done.
void PumpUntilDone(Http& http, const std::vector<std::shared_ptr<HttpRequest>>& requests) {
    auto allDone = [&] {
        for (const auto& r : requests)
            if (!r->isDone()) return false;
        return true;
    };
    // A failed ASSERT leaves just this helper, so the calling test goes on with unfinished
    // requests after a time-out.
    ASSERT_TRUE(testing_support::StepUntil([&] { http.Pump(); }, allDone)) << "requests did not finish";
}

class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& routes = server_.Routes();
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        // Sends back both headers and the body, joined by "|", so one comparison covers what the
        // client sent.
        routes.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(
                req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Trace") + "|" + req.body,
                "text/plain");
        });
        // Takes longer than the 300 ms limit used by the time-out case.
        routes.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(1500ms);
            res.set_content("late", "text/plain");
        });
        server_.Start();
    }

    // The client goes first, closing its connections before the server stops.
    testing_support::LoopbackServer server_;
    Http http_;
};

TEST_F(HttpTest, GetDeliversStatusAndBodyOnlyThroughPumping) {
    auto request = http_.Get(server_.Url("/hello"));
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(request->isDone()) << "nothing may complete between pumps";
    PumpUntilDone(http_, {request});
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->body(), "hello world");
    EXPECT_EQ(request->downloadedBytes(), 11u);
    EXPECT_EQ(request->progress(), 1.0f);
    EXPECT_EQ(http_.InFlight(), 0u);
}

TEST_F(HttpTest, FailuresCarryAnErrorText) {
    // Borrows a port number from a server that has stopped again, so that nothing is listening on
    // it.
    const int downPort = [] {
        testing_support::LoopbackServer down;
        down.Start();
        down.Stop();
        return down.Port();
    }();
    HttpOptions shortTimeout;
    shortTimeout.timeout = 300ms;
    struct Case {
        const char* name;
        std::shared_ptr<HttpRequest> request;
        long status;
        // Fragments such as "onnect" leave out the first letter, so the match holds for either
        // case of it.
        const char* errorPart;
    };
    Case cases[] = {
        {"status 404", http_.Get(server_.Url("/missing")), 404, "404"},
        {"server down", http_.Get("http://127.0.0.1:" + std::to_string(downPort) + "/x"), 0, "onnect"},
        {"time-out", http_.Get(server_.Url("/slow"), shortTimeout), 0, "imeout"},
        {"https to a plain server",
         http_.Get("https://127.0.0.1:" + std::to_string(server_.Port()) + "/hello"), 0, "SSL"},
        {"other scheme", http_.Get("file:///etc/hostname"), 0, "rotocol"},
    };
    std::vector<std::shared_ptr<HttpRequest>> all;
    for (const Case& c : cases) all.push_back(c.request);
    PumpUntilDone(http_, all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.request->status(), c.status);
        EXPECT_NE(c.request->error().find(c.errorPart), std::string::npos) << c.request->error();
    }
    // A 404 counts as an error, yet its reply body stays readable.
    EXPECT_EQ(cases[0].request->body(), "nope");
}

TEST_F(HttpTest, PostSendsBodyAndHeaders) {
    HttpOptions options;
    options.headers = {{"Content-Type", "application/json"}, {"X-Trace", "7"}};
    auto request = http_.Post(server_.Url("/echo"), R"({"UserId":"ABC"})", options);
    PumpUntilDone(http_, {request});
    EXPECT_EQ(request->body(), R"(application/json|7|{"UserId":"ABC"})");
}

TEST_F(HttpTest, SeveralRequestsRunAtOnce) {
    // Each reply waits until all four requests are at the server; run one after another, the first
    // would wait alone and all four would be answered "alone".
    constexpr int kRequests = 4;
    std::mutex mutex;
    std::condition_variable arrived;
    int waiting = 0;
    server_.Routes().Get("/together", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex);
        ++waiting;
        arrived.notify_all();
        // Waiting releases the mutex, which lets the other handlers in to raise the count; the
        // fourth finds 4 >= 4 and passes at once. The 5 s limit turns a client that sends one at a
        // time into a failed comparison instead of a hang.
        const bool together = arrived.wait_for(lock, 5s, [&] { return waiting >= kRequests; });
        res.set_content(together ? "together" : "alone", "text/plain");
    });
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < kRequests; ++i) requests.push_back(http_.Get(server_.Url("/together")));
    PumpUntilDone(http_, requests);
    for (const auto& r : requests) EXPECT_EQ(r->body(), "together");
}

TEST_F(HttpTest, ProgressReportsBytesWhileTheReplyArrives) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    const std::string half(50000, 'a');
    server_.Routes().Get("/halves", [&](const httplib::Request&, httplib::Response& res) {
        // The provider is called once per half: offset 0 sends 50000 bytes at once, offset 50000
        // waits for the test to set release. In between the client has half of the 100000 bytes
        // announced.
        res.set_content_provider(half.size() * 2, "application/octet-stream",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == half.size()) {
                                         std::unique_lock lock(mutex);
                                         released.wait_for(lock, 5s, [&] { return release; });
                                     }
                                     sink.write(half.data(), half.size());
                                     return true;
                                 });
    });
    auto request = http_.Get(server_.Url("/halves"));
    testing_support::StepUntil([&] { http_.Pump(); },
                               [&] { return request->downloadedBytes() >= half.size(); });
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->downloadedBytes(), half.size());
    EXPECT_EQ(request->expectedBytes(), static_cast<int64_t>(half.size() * 2));
    EXPECT_FLOAT_EQ(request->progress(), 0.5f);
    {
        // Setting the flag under the mutex keeps the handler from missing the wake-up between
        // testing the flag and going to sleep.
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    PumpUntilDone(http_, {request});
    EXPECT_EQ(request->body().size(), half.size() * 2);
}

TEST_F(HttpTest, DownloadToFileAppearsOnlyWhenComplete) {
    testing_support::TempFolder folder;
    HttpOptions toFile;
    toFile.downloadFile = folder.Path() / "hello.bin";
    HttpOptions missingToFile;
    missingToFile.downloadFile = folder.Path() / "missing.bin";
    auto good = http_.Get(server_.Url("/hello"), toFile);
    auto bad = http_.Get(server_.Url("/missing"), missingToFile);
    PumpUntilDone(http_, {good, bad});

    std::ifstream in(toFile.downloadFile);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "hello world");
    // The reply went to the file, so the body stays empty.
    EXPECT_EQ(good->body(), "");
    EXPECT_FALSE(bad->error().empty());
    EXPECT_FALSE(fs::exists(missingToFile.downloadFile));
    // Counts the folder's entries; the one expected is hello.bin.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
        << "no partial files are left";
}

// /dev/full stands in for the partial file: a small reply fails when the file is closed, a large one
// while it is written. Either way the error says why and no partial file stays behind.
TEST_F(HttpTest, ADownloadOntoAFullDiskSaysWhy) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
    server_.Routes().Get("/large", [](const httplib::Request&, httplib::Response& res) {
        // 1 << 20 is 1048576 bytes, more than the file's write buffer holds, so the error shows
        // during the transfer; the 11 bytes of /hello stay buffered until the close.
        res.set_content(std::string(1 << 20, 'L'), "application/octet-stream");
    });
    for (const char* path : {"/hello", "/large"}) {
        testing_support::TempFolder folder;
        HttpOptions options;
        options.downloadFile = folder.Path() / "bundle";
        // The client opens its partial file under this name and so writes through the link to the
        // full device.
        fs::create_symlink("/dev/full", folder.Path() / "bundle.part");
        auto request = http_.Get(server_.Url(path), options);
        PumpUntilDone(http_, {request});
        EXPECT_NE(request->error().find("No space left on device"), std::string::npos)
            << path << ": " << request->error();
        // symlink_status looks at the link itself; a plain exists(path) would follow it to
        // /dev/full, which is there regardless.
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / "bundle.part"))) << path;
        EXPECT_FALSE(fs::exists(options.downloadFile)) << path;
    }
}

class RoutineHolder : public engine::Component {};

// The request is held by value in the coroutine's frame, but reply is a bare pointer, so its
// string must outlive the routine.
engine::Routine AwaitReply(std::shared_ptr<HttpRequest> request, std::string* reply) {
    co_await request;
    *reply = request->body();
}

TEST_F(HttpTest, RunningEnginePumpsTheClientForAwaitingRoutines) {
    engine::Engine engine;
    std::string reply;
    auto* holder = engine::SceneObject::Create("holder")->AddComponent<RoutineHolder>();
    holder->StartRoutine(AwaitReply(http_.Get(server_.Url("/hello")), &reply));
    // Nothing here calls Pump(): the reply can arrive only if Step() pumps the client, which was
    // made before the engine.
    testing_support::StepUntil([&] { engine.Step(0.016f); }, [&] { return !reply.empty(); });
    EXPECT_EQ(reply, "hello world");
}

// Has no fixture because the client must be destroyed while the server still runs. The reply takes
// 300 ms and the client is gone after one pump, so the request is cut off in flight; the shared
// pointer keeps it readable afterwards.
TEST(HttpLifetimeTest, ClosingTheClientEndsRequestsInFlight) {
    testing_support::LoopbackServer server;
    server.Routes().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(300ms);
        res.set_content("late", "text/plain");
    });
    server.Start();
    std::shared_ptr<HttpRequest> request;
    {
        Http http;
        request = http.Get(server.Url("/slow"));
        http.Pump();
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "aborted");
}

}  // namespace
