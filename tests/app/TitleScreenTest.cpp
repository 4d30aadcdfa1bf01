// The title screen follows the start-up: a status line for each stage and a progress bar only while a
// bundle downloads from the content server.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "AppWorld.h"
#include "app/ApplicationScene.h"
#include "app/TitleScreen.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"

namespace apptest {
namespace {

using engine::SceneObject;

// Serves the bundle directory slowly, so that a download lasts a good number of frames.
class SlowContentServer {
  public:
    // The route holds a pointer to this object, so it must stay where it was built for as long as
    // the server runs.
    explicit SlowContentServer(std::string root) : root_(std::move(root)) {
        server_.Routes().Get(
            R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
                // The pattern captures what follows the leading slash, and that part is taken as a
                // path below the root folder.
                std::ifstream file(root_ + "/" + request.matches[1].str(), std::ios::binary);
                // A file that is not there gets a plain 404 at once, without the delay.
                if (!file) {
                    response.status = 404;
                    return;
                }
                // The body is shared with the provider below, which is called after this handler
                // has returned; a local string would be gone by then.
                auto body = std::make_shared<std::string>((std::stringstream() << file.rdbuf()).str());
                // Giving the size up front lets the client know the total, which a progress
                // fraction needs.
                response.set_content_provider(body->size(), "application/octet-stream",
                                              [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                                  // Each call sleeps 20 ms and sends at most 4096
                                                  // bytes. A body of 200,000 bytes takes 49 calls, or
                                                  // about one second.
                                                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                                  sink.write(body->data() + offset,
                                                             std::min<size_t>(length, 4096));
                                                  // True asks for the next call; the library goes on
                                                  // until the announced size has been sent.
                                                  return true;
                                              });
            });
        server_.Start();
    }
    std::string Url() const { return server_.Url("/"); }

  private:
    std::string root_;
    // Declared after the root path and so destroyed before it: the path is still valid while the
    // server shuts down.
    testing_support::LoopbackServer server_;
};

using TitleScreenTest = AppWorld;

TEST_F(TitleScreenTest, ShowsTheDownloadWithAProgressBar) {
    PackConfigData(packaged, {{"LevelInfo", LevelInfoText(220, 111)}});
    std::string padding;  // text that does not compress, so the bundle stays large
    // A fixed number sequence, wrapping at 32 bits, picks the letters, so the text is the same in
    // each run. From x = 1 the first value is 1103527590, whose remainder by 26 is 22, giving 'w'.
    for (uint32_t x = 1; padding.size() < 200'000;)
        padding += static_cast<char>('a' + (x = x * 1103515245 + 12345) % 26);
    // The served level range differs from the packaged one, so the start-up has a reason to
    // download the bundle.
    PackConfigData(server, {{"LevelInfo", LevelInfoText(300, 150)}, {"Padding", padding}});
    SlowContentServer slow(server);
    // The address is set before the root exists, because creating the root begins the start-up.
    UseServers(slow.Url());

    SceneObject::Create("Root")->AddComponent<ApplicationScene>();
    SceneObject* canvas = SceneObject::Create("TitleCanvas");
    auto* title = canvas->AddComponent<TitleScreen>();
    // No scene file is loaded here, so the fields that the title screen writes to are filled in by
    // hand.
    title->mStatus = SceneObject::Create("Status", &canvas->transform())->AddComponent<engine::UiLabel>();
    SceneObject* bar = SceneObject::Create("ProgressBar", &canvas->transform());
    title->mProgressBar = bar;
    title->mProgressFill = SceneObject::Create("Fill", &bar->transform())->AddComponent<engine::UiImage>();
    // Starting from an empty bar, a fill above 0.2 later can only come from the download.
    title->mProgressFill->fillAmount = 0;

    Step();
    EXPECT_EQ(title->mStatus->text, "Unpacking the levels…");
    // Both conditions must hold in the same frame, which is why the server has to be slow: a quick
    // download could end between two frames.
    ASSERT_TRUE(StepUntil([&] { return bar->activeSelf() && title->mProgressFill->fillAmount > 0.2f; }));
    // Only the beginning is compared, since the percentage depends on the moment.
    EXPECT_EQ(title->mStatus->text.rfind("Downloading new levels… ", 0), 0u) << title->mStatus->text;
    // The bar must go away once the download is over, before the final status is awaited.
    ASSERT_TRUE(StepUntil([&] { return !bar->activeSelf(); }));
    EXPECT_TRUE(StepUntil([&] { return title->mStatus->text == "Ready!"; }));
}

TEST(TitleScreenStatus, SaysWhatTheStartUpIsDoing) {
    using Stage = ApplicationScene::StartupStage;
    EXPECT_EQ(TitleScreen::StatusText(Stage::CopyingPackaged, -1), "Unpacking the levels…");
    // A progress of -1 stands for no download, so the same stage has two texts: looking for
    // levels, or downloading them.
    EXPECT_EQ(TitleScreen::StatusText(Stage::CheckingServer, -1), "Looking for new levels…");
    // The fraction is rounded and not cut off: 0.426 gives 43%, where cutting would give 42%.
    EXPECT_EQ(TitleScreen::StatusText(Stage::CheckingServer, 0.426f), "Downloading new levels… 43%");
    EXPECT_EQ(TitleScreen::StatusText(Stage::OpeningGame, -1), "Ready!");
}

}  // namespace
}  // namespace apptest
