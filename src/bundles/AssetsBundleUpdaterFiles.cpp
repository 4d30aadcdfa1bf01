// The updater's file operations: packaged-area reads, the comparison, decompression in place and the
// forced replacement.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "bundles/AssetsBundlePathSetting.h"
#include "bundles/AssetsBundleUpdater.h"
#include "bundles/CryptUtils.h"
#include "engine/Log.h"
#include "engine/data/Paths.h"
#include "engine/data/Settings.h"
#include "engine/net/Http.h"

namespace {

// Appended to the bundle's own path, so the decoded copy lies in the same folder and the final
// rename never has to cross file systems.
constexpr const char* kTempUncompressSuffix = "_temp_uncompress";
constexpr auto kArchiveReadTimeout = std::chrono::seconds(5);

// A packaged area reachable only by address: fetched while the main thread waits. The wait is on the
// real clock, since no frame passes meanwhile.
std::optional<Bytes> FetchBlocking(const std::string& url) {
    // Runs the transfer by hand: each turn pumps the HTTP layer once and then sleeps a
    // millisecond, so the wait neither spins nor depends on a frame. A timeout and a transfer
    // error both come back as none.
    std::shared_ptr<engine::HttpRequest> request = engine::Http::Current().Get(url);
    const auto deadline = std::chrono::steady_clock::now() + kArchiveReadTimeout;
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
        engine::Http::Current().Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!request->isDone() || !request->error().empty()) return std::nullopt;
    return Bytes(request->body().begin(), request->body().end());
}

// Replaces the compressed file by its decoded temporary file.
std::string ReplaceByDecoded(const std::string& filePath, const std::string& decoded) {
    // The old file goes first because C++ leaves renaming onto an existing name to the
    // implementation. Call this only after a decode that succeeded.
    BundleFiles::Remove(filePath);
    if (std::rename(decoded.c_str(), filePath.c_str()) != 0) return "cannot rename " + decoded;
    return {};
}

}  // namespace

// The optional keeps an empty packaged file apart from one that cannot be read: the first gives
// zero bytes, the second none.
std::optional<Bytes> AssetsBundleUpdater::ReadAllBytesFromStreamingAssets(const std::string& relativePath) {
    std::string path = (engine::Paths::StreamingAssetsPath() / relativePath).string();
    // A packaged area inside an archive or behind a server has an address instead of a folder, and
    // file calls cannot open that.
    if (path.find("://") != std::string::npos) return FetchBlocking(path);
    Bytes bytes;
    if (!BundleFiles::ReadAll(path, bytes)) return std::nullopt;
    return bytes;
}

bool AssetsBundleUpdater::CopyStreamingAssetsToPersistent(const std::string& srcInStreamingAssets,
                                                          const std::string& destInPersistent) {
    std::optional<Bytes> bytes = ReadAllBytesFromStreamingAssets(srcInStreamingAssets);
    // The local file is opened only once the packaged bytes are in memory, so a failed read leaves
    // an existing local copy as it was.
    return bytes && BundleFiles::WriteAll(AssetsBundlePathSetting::LocalFileOf(destInPersistent), *bytes);
}

AssetsBundleUpdater::DownloadFiles AssetsBundleUpdater::CompareDiff(const AssetsBundleManifest& manifest) {
    DownloadFiles files;
    for (const auto& [key, info] : manifest.ResHashValues) {
        // The key is checked before any path is built from it, so a refused key never reaches the
        // file system.
        if (!AssetsBundleManifest::IsAllowedKey(key)) {
            engine::Log::Warning("refused manifest key that names no bundle file in the bundle folders: " +
                                 key);
            continue;
        }
        std::string path = AssetsBundlePathSetting::LocalFileOf(key);
        // A missing file is settled without hashing. The digest is taken over the file as stored,
        // which is the decompressed form, because fetched bundles are decoded before they are
        // installed.
        if (!BundleFiles::Exists(path) || CryptUtils::Md5FromFile(path) != info.hash) {
            files.emplace_back(key, path, info.size);
        }
    }
    return files;
}

std::string AssetsBundleUpdater::DecompressFile(const std::string& filePath) {
    // An untagged file counts as success, so a second call on a bundle already decoded does
    // nothing.
    if (!CryptUtils::IsLZMACompressFile(filePath)) return {};
    const std::string decoded = filePath + kTempUncompressSuffix;
    // The decoder writes beside the bundle and removes its own output on failure, so no cleanup is
    // needed here. The settings' cap bounds how far a small input may expand.
    std::string error =
        CryptUtils::DecompressFileLZMA(filePath, decoded, engine::Settings::Current().LzmaOutputCap());
    if (error.empty()) error = ReplaceByDecoded(filePath, decoded);
    if (!error.empty()) engine::Log::Error(filePath + ": " + error);
    return error;
}

void AssetsBundleUpdater::DecompressFileAsyn(const std::string& filePath, ED_Void_S onFinished) {
    if (!CryptUtils::IsLZMACompressFile(filePath)) {
        // Here the callback runs before this function returns, while a real decode reports on a
        // later frame. Callers must cope with both.
        if (onFinished) onFinished(std::string());
        return;
    }
    const std::string decoded = filePath + kTempUncompressSuffix;
    // The lambda owns copies of both paths because it runs long after this call has returned. The
    // key is left empty since the captures already identify the file.
    CryptUtils::DecompressFileLZMAAsyn(filePath, decoded, std::string(),
                                       [filePath, decoded, onFinished](std::string, std::string error) {
                                           if (error.empty()) error = ReplaceByDecoded(filePath, decoded);
                                           if (!error.empty()) engine::Log::Error(filePath + ": " + error);
                                           if (onFinished) onFinished(error);
                                       });
}

void AssetsBundleUpdater::ForceReplaceBundleFromStreamingAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(AssetsBundlePathSetting::AssetsBundleRootPath(), ignored);
    AssetsBundlePathSetting::EnsureAllPath();
    std::optional<Bytes> text = ReadAllBytesFromStreamingAssets(kManifestKey);
    // This overwrites mSourceManifest, which MatchesManifest reads in the loop below, so it must
    // be loaded before any bundle is checked.
    if (!text || !LoadSourceManifest(std::string(text->begin(), text->end()))) {
        engine::Log::Error(std::string("packaged bundle manifest cannot be read: ") + kManifestKey);
        return;
    }
    for (const AssetsBundleManifest::Entry& entry : mSourceManifest.ResHashValues) {
        const std::string& key = entry.first;
        if (!AssetsBundleManifest::IsAllowedKey(key)) continue;  // logged by the comparison
        const std::string local = AssetsBundlePathSetting::LocalFileOf(key);
        // The same key names the bundle in the packaged area and in local storage. One that cannot
        // be read is skipped and the rest are still copied.
        if (!CopyStreamingAssetsToPersistent(key, key)) {
            engine::Log::Warning("packaged bundle cannot be read: " + key);
            continue;
        }
        // Nothing rather than an undecodable bundle: the previous copy was deleted above.
        if (!DecompressFile(local).empty()) {
            BundleFiles::Remove(local);
        } else if (!MatchesManifest(local, key)) {
            // A digest mismatch is only logged and the decoded bundle stays in place.
            WarnPackagedMismatch(key);
        }
    }
}
