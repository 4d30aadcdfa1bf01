/*
 * Builds the local bundle paths under the persistent data folder and creates the folders as a side
 * effect of asking for them. The kind folders go through the root path, and creation failures are
 * logged, not raised, so a returned path may not exist.
 */
#include "bundles/AssetsBundlePathSetting.h"

#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "engine/data/Paths.h"

std::string AssetsBundlePathSetting::AssetsBundleRootPath() {
    return EnsurePath((engine::Paths::PersistentDataPath() / "AssetsBundle").string());
}

std::string AssetsBundlePathSetting::ModelPath() {
    return EnsurePath(AssetsBundleRootPath() + "/Model");
}

std::string AssetsBundlePathSetting::ScenePath() {
    return EnsurePath(AssetsBundleRootPath() + "/Scene");
}

std::string AssetsBundlePathSetting::UIPath() {
    return EnsurePath(AssetsBundleRootPath() + "/UI");
}

std::string AssetsBundlePathSetting::ConfigDataFilePath() {
    return AssetsBundleRootPath() + "/ConfigData.assetbundle";
}

std::string AssetsBundlePathSetting::EnsurePath(const std::string& path) {
    std::error_code error;
    // create_directories also returns false when nothing had to be created, so only a set error
    // code counts as a failure.
    if (!std::filesystem::is_directory(path, error) && !std::filesystem::create_directories(path, error) &&
        error) {
        engine::Log::Warning("cannot create " + path + ": " + error.message());
    }
    return path;
}

void AssetsBundlePathSetting::EnsureAllPath() {
    ModelPath();
    UIPath();
    ScenePath();
}

std::string AssetsBundlePathSetting::LocalFileOf(const std::string& key) {
    // Joining with an absolute key would discard the base folder, so keys need to be relative, as
    // IsAllowedKey demands.
    return (engine::Paths::PersistentDataPath() / key).string();
}
