/*
 * Turns a folder of bundles into a manifest and a servable copy. Build walks the folder for keys
 * and records the digest and size of each plain file; Write stores that manifest as JSON.
 * WriteServerCopy takes its list from a manifest already built, not from the disk, so Build has to
 * run first and the bundles must not change in between.
 */
#include "bundles/ManifestBuilder.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

#include "bundles/BundleFiles.h"
#include "bundles/CryptUtils.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> ListKeys(const fs::path& root) {
    std::vector<std::string> keys;
    std::error_code error;
    // The error_code overloads make a missing AssetsBundle folder give an empty list instead of an
    // exception.
    for (fs::recursive_directory_iterator it(root / "AssetsBundle", error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file()) continue;
        // Generic form uses forward slashes on every platform: root "out" and file
        // "out/AssetsBundle/UI/a" give "AssetsBundle/UI/a".
        std::string key = it->path().lexically_relative(root).generic_string();
        // An earlier run's manifest lies in the same tree and must not list itself.
        if (key == AssetsBundleManifest::kManifestKey) continue;
        if (!AssetsBundleManifest::IsAllowedKey(key)) {
            std::cerr << "skipped " << key
                      << ": bundles live in AssetsBundle/ or its Model, Scene, UI folders\n";
            continue;
        }
        keys.push_back(key);
    }
    // Directory iteration order is unspecified; sorting makes it repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Compresses one bundle; keeps the plain file when compression does not pay.
std::string WriteServerBundle(const fs::path& source, const fs::path& target) {
    std::error_code error;
    // The error is not checked here because a missing folder makes the compression below fail to
    // create its target.
    fs::create_directories(target.parent_path(), error);
    if (std::string problem = CryptUtils::CompressFileLZMA(source.string(), target.string());
        !problem.empty()) {
        return problem;
    }
    // For a 1000-byte source, a 999-byte result stays, while 1000 or more is replaced by the plain
    // file. A served file shorter than its manifest size is thus compressed, and one of equal size
    // is plain.
    if (fs::file_size(target, error) < fs::file_size(source, error)) return {};
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    return error ? "cannot copy " + source.string() + ": " + error.message() : std::string();
}

}  // namespace

AssetsBundleManifest ManifestBuilder::Build(const std::string& root) {
    AssetsBundleManifest manifest;
    for (const std::string& key : ListKeys(root)) {
        fs::path file = fs::path(root) / key;
        manifest.Add(key,
                     {CryptUtils::Md5FromFile(file.string()), static_cast<int64_t>(fs::file_size(file))});
    }
    return manifest;
}

std::string ManifestBuilder::Write(const std::string& root, const AssetsBundleManifest& manifest) {
    fs::path path = fs::path(root) / AssetsBundleManifest::kManifestKey;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::string text = manifest.ToJson();
    return BundleFiles::WriteAll(path.string(), text.data(), text.size()) ? std::string()
                                                                          : "cannot write " + path.string();
}

std::string ManifestBuilder::WriteServerCopy(const std::string& root, const AssetsBundleManifest& manifest,
                                             const std::string& serverDir) {
    for (const auto& entry : manifest.ResHashValues) {
        const std::string& key = entry.first;
        if (std::string problem = WriteServerBundle(fs::path(root) / key, fs::path(serverDir) / key);
            !problem.empty()) {
            return key + ": " + problem;
        }
    }
    // Comes last, so a bundle that fails leaves the server folder's manifest unwritten.
    return Write(serverDir, manifest);
}
