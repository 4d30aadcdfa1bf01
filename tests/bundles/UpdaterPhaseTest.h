/*
 * Turns the updater's callbacks into plain vectors that a test can compare after the phase has
 * ended. The recorder hands out one closure per callback type, and the fixture places it beside
 * the world it observes.
 */
#pragma once
// What the updater phase tests share: bundle keys, a world, a log capture and a recorder of what a
// phase reports through its callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BundleWorld.h"
#include "bundles/AssetsBundleUpdater.h"
#include "engine/Log.h"

inline const std::string kConfig = "AssetsBundle/ConfigData.assetbundle";
inline const std::string kAtlas = "AssetsBundle/UI/Game.assetbundle";
inline const std::string kHero = "AssetsBundle/Model/Hero.assetbundle";

// The closures capture this, so the recorder must stay at its address and outlive the phase.
// Assigning a fresh value to it is fine and empties the vectors.
struct UpdaterRecorder {
    using Updater = AssetsBundleUpdater;

    // "pre KEY,KEY", "begin KEY", "unzip KEY", "end KEY" or "end KEY: ERROR".
    std::vector<std::string> events;
    std::vector<float> progress;
    std::vector<bool> finishes;

    Updater::EventAssetsBundleDownload Download() {
        return [this](int index, Updater::DownloadFiles& files, Updater::BundleUpdateState state,
                      const std::string& error) {
            // Indexed by the numeric value of the state, so the order has to match
            // BundleUpdateState.
            static const char* kNames[] = {"begin", "unzip", "end"};
            std::string event = std::string(kNames[static_cast<int>(state)]) + " " + files[index].key;
            if (!error.empty()) event += ": " + error;
            events.push_back(event);
        };
    }
    Updater::EventAssetsBundlePredownload Predownload() {
        return [this](Updater::DownloadFiles& files) {
            std::string event = "pre ";
            // Comparing addresses finds the last element, which gets no comma: two files become
            // "pre KEY,KEY".
            for (const auto& file : files) event += file.key + (&file == &files.back() ? "" : ",");
            events.push_back(event);
        };
    }
    Updater::EventAssetsBundleUpdateFinish Finish() {
        return [this](bool success) { finishes.push_back(success); };
    }
    Updater::EventAssetsBundleDownloadProgress Progress() {
        return [this](int, Updater::DownloadFiles&, float fraction) { progress.push_back(fraction); };
    }
    // Success and failure both count as finished.
    bool Finished() const { return !finishes.empty(); }
};

class UpdaterPhaseTest : public testing::Test {
  protected:
    BundleWorld world;
    UpdaterRecorder record;
    engine::LogCapture log;
};
