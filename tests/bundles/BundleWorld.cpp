/*
 * Lays out the folders the bundle tests run on and moves the engine forward frame by frame. The
 * constructor redirects the engine's global data paths into the temp folder and the destructor
 * resets them, so only one world should be alive at a time. Entries returned by Put are meant to
 * be passed to WriteManifest.
 */
#include "BundleWorld.h"

#include <stdexcept>

#include "bundles/BundleFiles.h"
#include "bundles/CryptUtils.h"
#include "engine/Log.h"
#include "engine/data/Paths.h"
#include "support/StepUntil.h"

BundleWorld::BundleWorld() {
    engine::Log::SetPrinting(false);
    engine::Paths::SetPersistentDataPath(data);
    engine::Paths::SetStreamingAssetsPath(packaged);
}

BundleWorld::~BundleWorld() {
    engine::Paths::ResetOverrides();
    engine::Log::SetPrinting(true);
}

AssetsBundleManifest::Entry BundleWorld::Put(const std::string& root, const std::string& key,
                                             const std::string& content, bool compress) const {
    // Write wants a path relative to the temp folder, so root has to lie inside it.
    std::string relative = std::filesystem::path(root).lexically_relative(dir.Path()).string();
    std::string file = dir.Write(relative + "/" + key, content);
    if (compress) {
        std::string plain = file + ".plain";
        // The plain file moves aside so that the compressed one can take the name of the key.
        std::filesystem::rename(file, plain);
        if (!CryptUtils::CompressFileLZMA(plain, file).empty()) throw std::runtime_error("compress failed");
        std::filesystem::remove(plain);
    }
    // Digest and size describe the plain content, also for a compressed bundle.
    return {key,
            AssetsBundleManifest::BundleInfo(CryptUtils::Md5(content), static_cast<int64_t>(content.size()))};
}

void BundleWorld::WriteManifest(const std::string& root,
                                const std::vector<AssetsBundleManifest::Entry>& entries) const {
    AssetsBundleManifest manifest;
    for (const auto& [key, info] : entries) manifest.Add(key, info);
    std::string relative = std::filesystem::path(root).lexically_relative(dir.Path()).string();
    dir.Write(relative + "/AssetsBundle/Manifest.json", manifest.ToJson());
}

std::string BundleWorld::Local(const std::string& key) const {
    Bytes bytes;
    if (!BundleFiles::ReadAll(data + "/" + key, bytes)) return "<missing>";
    return std::string(bytes.begin(), bytes.end());
}

void BundleWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60);
}

bool BundleWorld::StepUntil(const std::function<bool()>& done) {
    // Workers and the loopback server run on other threads.
    return testing_support::StepUntil([this] { engine.Step(1.0f / 60); }, done);
}
