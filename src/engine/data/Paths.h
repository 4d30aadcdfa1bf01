#pragma once
// Where the game finds and keeps its files. Every folder has a default and can be overridden
// (command line or tests) before first use.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Paths {
  public:
    // Per-user writable folder for preferences, downloaded bundles and saved images. Created on
    // first read. Default: $XDG_DATA_HOME/zorbly, else ~/.local/share/zorbly.
    static std::filesystem::path PersistentDataPath();
    // Creates the persistent folder when missing and tries a write there; false, with `error` set to
    // one line, when progress could not be kept in it.
    static bool CheckPersistentDataPath(std::string& error);
    // Read-only content packaged with the program. Default: "StreamingAssets" next to the binary.
    static std::filesystem::path StreamingAssetsPath();
    // Source root of the content (level files and configuration texts); the level editor writes here.
    // Default: the source tree's content for a program run from its build folder, else the folder
    // "levels" in the persistent folder (an installed game cannot write beside itself).
    static std::filesystem::path DataPath();
    // Root of the resources loaded by path (art, sound, fonts).
    static std::filesystem::path ResourcesRoot();

    static void SetPersistentDataPath(std::filesystem::path folder);
    static void SetStreamingAssetsPath(std::filesystem::path folder);
    static void SetDataPath(std::filesystem::path folder);
    static void SetResourcesRoot(std::filesystem::path folder);
    // Back to the defaults (tests).
    static void ResetOverrides();

    // Applies "--data-dir DIR", "--streaming-assets DIR", "--data-path DIR" and "--resources DIR";
    // other arguments are left for their owners.
    static void ApplyArguments(const std::vector<std::string>& args);

    // The default persistent folder for the given environment values (null = unset).
    static std::filesystem::path DefaultPersistentDataPath(const char* xdgDataHome, const char* home);
    // The default source root for a program in `programFolder`, given the build folder and the source
    // tree's content it was built from.
    static std::filesystem::path DefaultDataPath(const std::filesystem::path& programFolder,
                                                 const std::filesystem::path& buildFolder,
                                                 const std::filesystem::path& sourceContent);
};

}  // namespace engine
