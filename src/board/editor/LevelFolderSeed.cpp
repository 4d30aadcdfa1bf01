/*
 * Fills the editor's level folder from a content bundle, and only when no such folder stands there
 * yet. Level files gather in a staging folder while the level configuration goes straight to its
 * final place. Renaming the staging folder is the last step, so a "Levels" made here is complete.
 * Errors travel up as texts, empty meaning success, and become a Failed result.
 */
#include "board/editor/LevelFolderSeed.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "bundles/BundleArchive.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/Settings.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLevelsFolder = "Levels";
constexpr const char* kLevelConfig = "LevelInfo.xml";

// The count is 0 even after some files were copied, as those go away with the staging folder.
LevelFolderSeed Failed(std::string error) {
    return {LevelFolderSeed::Outcome::Failed, 0, std::move(error)};
}

// The file name of an entry directly inside "Levels/", or empty.
std::string LevelEntryName(const std::string& path) {
    const std::string prefix = std::string(kLevelsFolder) + "/";
    if (!path.starts_with(prefix)) return {};
    const std::string name = path.substr(prefix.size());
    // "Levels/1.xml" gives "1.xml"; "Levels/" and "Levels/old/1.xml" give nothing. The name is
    // joined to the staging path, so "." and ".." are refused too.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return {};
    return name;
}

// Writes the entry `path` of `bundle` to `file`; an error text, empty on success.
std::string CopyEntry(const BundleArchive& bundle, const std::string& path, const fs::path& file) {
    std::string bytes;
    if (!bundle.Read(path, bytes)) return "cannot read " + path + " from the content bundle";
    return engine::WriteFileAtomically(file, bytes);
}

}  // namespace

LevelFolderSeed SeedLevelFolder(const std::string& bundlePath, const fs::path& configFolder) {
    std::error_code code;
    const fs::path levels = configFolder / kLevelsFolder;
    // When the test itself fails, the result is also Present and nothing is touched.
    if (fs::exists(levels, code) || code) return {};
    const std::unique_ptr<BundleArchive> bundle =
        BundleArchive::Open(bundlePath, engine::Settings::Current().BundleEntryCap());
    if (!bundle) return Failed("no content bundle to copy the levels from at " + bundlePath);
    // Filled beside the folder and renamed into place once complete.
    const fs::path staging = configFolder / ".Levels.copying";
    // Files left by an interrupted copy would otherwise be renamed into place with the new ones.
    fs::remove_all(staging, code);
    fs::create_directories(staging, code);
    if (code) return Failed("cannot create " + staging.string() + ": " + code.message());
    int copied = 0;
    std::string error;
    for (const std::string& path : bundle->Paths()) {
        const std::string name = LevelEntryName(path);
        if (name.empty()) continue;
        error = CopyEntry(*bundle, path, staging / name);
        if (!error.empty()) break;
        ++copied;
    }
    const fs::path config = configFolder / kLevelConfig;
    const std::vector<std::string>& paths = bundle->Paths();
    const bool configShipped = std::find(paths.begin(), paths.end(), kLevelConfig) != paths.end();
    // Done before the rename: if this copy fails, "Levels" is still absent and the next call
    // starts over.
    if (error.empty() && configShipped && !fs::exists(config, code)) {
        error = CopyEntry(*bundle, kLevelConfig, config);
    }
    if (error.empty()) fs::rename(staging, levels, code);
    if (error.empty() && code) error = "cannot rename " + staging.string() + ": " + code.message();
    if (!error.empty()) {
        fs::remove_all(staging, code);
        return Failed(error);
    }
    return {LevelFolderSeed::Outcome::Seeded, copied, ""};
}
