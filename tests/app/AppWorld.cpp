/*
 * Gives app tests a world of their own with a content server to run against. Construction points
 * the engine's global paths and settings at this world, serves the server folder and registers a
 * small scene under the name "GameCore"; destruction resets the paths, settings and log printing.
 * Tests pack texts into a bundle with a manifest, then advance the engine by fixed frames.
 */
#include "AppWorld.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "board/GameCore.h"
#include "bundles/BundleArchive.h"
#include "bundles/ManifestBuilder.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "engine/data/Settings.h"
#include "support/StepUntil.h"

namespace apptest {

namespace fs = std::filesystem;

namespace {

void WriteTexts(const fs::path& folder, const Texts& texts) {
    fs::create_directories(folder);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before they are packed. An entry named "a" becomes a.txt.
    for (const auto& [name, content] : texts) std::ofstream(folder / (name + ".txt")) << content;
}

// Turns the error text of the bundle tools into an exception; empty text means success.
void Require(const std::string& error) {
    if (!error.empty()) throw std::runtime_error(error);
}

}  // namespace

std::string LevelInfoText(int maxLevel, int startLevel) {
    return "<Root>\n    <LevelInfo MaxLevel=\"" + std::to_string(maxLevel) + "\" StartLevel=\"" +
           std::to_string(startLevel) + "\"/>\n</Root>\n";
}

AppWorld::AppWorld() {
    engine::Log::SetPrinting(false);
    engine::Paths::SetPersistentDataPath(data);
    engine::Paths::SetStreamingAssetsPath(packaged);
    engine::Prefs::Close();
    UseServers("");
    GameCore::MaxLevel = 0;
    GameCore::StartLevel = 0;
    // The folder has to exist before it can be mounted.
    fs::create_directories(server);
    server_.Routes().set_mount_point("/", server);
    server_.Start();
    // Opening the scene only creates one named object and notes the game time, from which a test
    // can tell when the switch happened.
    engine::SceneManager::Register("GameCore", [this](engine::Scene&) {
        engine::SceneObject::Create("GameCoreStub");
        gameCoreOpenedAt = engine::Time::timeAsDouble();
    });
}

AppWorld::~AppWorld() {
    engine::Prefs::Close();
    engine::Settings::SetCurrent(engine::Settings());
    engine::Paths::ResetOverrides();
    engine::Log::SetPrinting(true);
}

void AppWorld::PackConfigData(const std::string& root, const Texts& texts) const {
    const fs::path source = folder.Path() / "source" / fs::path(root).filename();
    // Texts from an earlier call for the same root are removed, so the bundle holds only the ones
    // passed now.
    fs::remove_all(source);
    WriteTexts(source, texts);
    fs::create_directories(fs::path(root) / "AssetsBundle");
    Require(BundleArchive::Pack(source.string(), root + "/AssetsBundle/ConfigData.assetbundle"));
    // The manifest is built from the root's contents, so the bundle must already be in place.
    Require(ManifestBuilder::Write(root, ManifestBuilder::Build(root)));
}

void AppWorld::ServeConfigData(const Texts& texts, bool compress) {
    if (!compress) {
        PackConfigData(server, texts);
        return;
    }
    // Packed outside the served folder first, so the server gets only what WriteServerCopy puts
    // there.
    const std::string staging = (folder.Path() / "staging").string();
    PackConfigData(staging, texts);
    Require(ManifestBuilder::WriteServerCopy(staging, ManifestBuilder::Build(staging), server));
}

void AppWorld::UseServers(const std::string& contentUrl, const std::string& telemetryUrl) {
    // The URLs are inserted without escaping and so must not contain quotes or backslashes.
    std::string json =
        R"({"contentServer": ")" + contentUrl + R"(", "telemetryBase": ")" + telemetryUrl + R"("})";
    engine::Settings::SetCurrent(engine::Settings::FromJson(json, "test"));
}

void AppWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
}

bool AppWorld::StepUntil(const std::function<bool()>& done) {
    // The content server and the decompression workers run on other threads.
    return testing_support::StepUntil([this] { engine.Step(kFrame); }, done);
}

}  // namespace apptest
