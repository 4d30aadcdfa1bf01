#pragma once
// Where bundles live in local storage. The folder properties create their folder (with any missing
// parents) on every read.
#include <string>

class AssetsBundlePathSetting {
  public:
    // persistent data folder + "/AssetsBundle"
    static std::string AssetsBundleRootPath();
    static std::string ModelPath();
    static std::string ScenePath();
    static std::string UIPath();
    // A file: only the root folder is created.
    static std::string ConfigDataFilePath();

    // Creates the folder if absent and returns path unchanged.
    static std::string EnsurePath(const std::string& path);
    // Reads ModelPath, UIPath and ScenePath, so that all three folders exist.
    static void EnsureAllPath();
    // The local file of a manifest key: the persistent data folder joined with the key.
    static std::string LocalFileOf(const std::string& key);
};
