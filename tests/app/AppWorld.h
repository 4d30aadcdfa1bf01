#pragma once
// A headless engine with fresh data, packaged and server folders, a loopback content server, the
// scene "GameCore" as a stub that notes when it opens, and helpers to pack "ConfigData" bundles.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace apptest {

using Texts = std::map<std::string, std::string>;  // text asset name -> content

inline constexpr float kFrame = 1.0f / 60;

class AppWorld : public ::testing::Test {
  protected:
    AppWorld();
    ~AppWorld() override;

    // Packs the texts as root/AssetsBundle/ConfigData.assetbundle and writes root's manifest.
    void PackConfigData(const std::string& root, const Texts& texts) const;
    // The same on the content server, its bundle LZMA-compressed when asked.
    void ServeConfigData(const Texts& texts, bool compress);
    // Points the settings at the content server (or an address nobody listens on) and telemetry.
    void UseServers(const std::string& contentUrl, const std::string& telemetryUrl = "");
    std::string ContentUrl() const { return server_.Url("/"); }
    static std::string UnreachableUrl() { return "http://127.0.0.1:9/"; }

    // Steps frames until done() holds; false after the wall-clock wait limit.
    bool StepUntil(const std::function<bool()>& done);
    void Step(int frames = 1);

    // Engine time when the stub "GameCore" scene was built, if it was.
    std::optional<double> gameCoreOpenedAt;

    engine::LogCapture log;
    testing_support::TempFolder folder;
    const std::string data = (folder.Path() / "data").string();
    const std::string packaged = (folder.Path() / "packaged").string();
    const std::string server = (folder.Path() / "server").string();
    engine::Engine engine;

  private:
    testing_support::LoopbackServer server_;
};

// A level configuration text with one range.
std::string LevelInfoText(int maxLevel, int startLevel);

}  // namespace apptest
