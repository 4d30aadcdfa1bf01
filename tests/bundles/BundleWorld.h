#pragma once
// A headless engine with fresh data, packaged and server folders, and helpers that lay out bundles
// and manifests in them and step frames.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bundles/AssetsBundleManifest.h"
#include "engine/Engine.h"
#include "support/TempFolder.h"

class BundleWorld {
  public:
    BundleWorld();
    ~BundleWorld();

    engine::Engine engine;
    testing_support::TempFolder dir;
    const std::string data = dir / "data";
    const std::string packaged = dir / "packaged";
    const std::string server = dir / "server";

    // Writes the bundle at root/key (LZMA-compressed when asked) and returns its manifest entry,
    // whose digest is that of content.
    AssetsBundleManifest::Entry Put(const std::string& root, const std::string& key,
                                    const std::string& content, bool compress = false) const;
    void WriteManifest(const std::string& root,
                       const std::vector<AssetsBundleManifest::Entry>& entries) const;
    // The local file of key, or "<missing>".
    std::string Local(const std::string& key) const;

    void Step(int frames = 1);
    // Steps until done() holds; false after the wall-clock wait limit.
    bool StepUntil(const std::function<bool()>& done);
};
