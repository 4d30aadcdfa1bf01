/*
 * Works out the folders for saved data, packaged assets, level content and resources. Each getter
 * first asks the shared Overrides for a folder and computes its default only when that is empty.
 * Results are not cached, so an override set later changes what the next call returns but not
 * paths already handed out. The level content default can itself lie in the persistent folder, so
 * overriding that one may move both.
 */
#include "engine/data/Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/Log.h"

#ifndef ZORBLY_DEFAULT_DATA_PATH
#define ZORBLY_DEFAULT_DATA_PATH "content"
#endif
#ifndef ZORBLY_BUILD_FOLDER
// As a relative path this has no lexical relation to an absolute program folder, so
// DefaultDataPath then picks "levels" in the persistent folder.
#define ZORBLY_BUILD_FOLDER "."
#endif
#ifndef ZORBLY_DEFAULT_RESOURCES_ROOT
#define ZORBLY_DEFAULT_RESOURCES_ROOT "assets"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

// The mutex guards the four paths; an empty path means no override.
struct Overrides {
    std::mutex mutex;
    fs::path persistent;
    fs::path streamingAssets;
    fs::path data;
    fs::path resources;
};

Overrides& State() {
    static Overrides overrides;
    return overrides;
}

// Returns a copy, so the lock is released before the caller goes on. DataPath relies on this: its
// default may call Read again, and the mutex is not recursive.
fs::path Read(fs::path Overrides::*member) {
    std::lock_guard lock(State().mutex);
    return State().*member;
}

void Write(fs::path Overrides::*member, fs::path value) {
    std::lock_guard lock(State().mutex);
    State().*member = std::move(value);
}

// Resolves the running binary through /proc, independent of how it was started; the working
// directory stands in when the link cannot be read.
fs::path ExecutableFolder() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : exe.parent_path();
}

}  // namespace

fs::path Paths::DefaultPersistentDataPath(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is ignored, as "data" would name a different folder for each
    // working directory; the lookup then goes on to HOME and finally to the temporary folder.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / "zorbly";
    if (home && *home) return fs::path(home) / ".local" / "share" / "zorbly";
    return fs::temp_directory_path() / "zorbly";
}

namespace {

fs::path PersistentFolderName() {
    fs::path folder = Read(&Overrides::persistent);
    return folder.empty()
               ? Paths::DefaultPersistentDataPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
               : folder;
}

// Why files cannot be kept in `folder` (creating it when missing), or an empty text.
std::string UnusableReason(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return error.message();
    if (!fs::is_directory(folder, error)) return "not a folder";
    const fs::path probe = folder / ".write-check";
    std::FILE* file = std::fopen(probe.c_str(), "w");
    if (file == nullptr) return std::strerror(errno);
    // fputc may only fill the buffer, so a full disk can show up first in fclose. Both results are
    // kept and judged after the probe is removed, which also closes the file when fputc failed.
    const bool written = std::fputc('.', file) != EOF;
    const bool closed = std::fclose(file) == 0;
    fs::remove(probe, error);
    return written && closed ? "" : "it cannot be written";
}

}  // namespace

bool Paths::CheckPersistentDataPath(std::string& error) {
    // Takes the bare name rather than PersistentDataPath(), which would log a creation failure
    // that is reported through `error` here.
    const fs::path folder = PersistentFolderName();
    const std::string reason = UnusableReason(folder);
    if (reason.empty()) return true;
    error = "the data folder " + folder.string() + " cannot be used (" + reason +
            "); choose another with --data-dir";
    return false;
}

fs::path Paths::PersistentDataPath() {
    fs::path folder = PersistentFolderName();
    std::error_code error;
    fs::create_directories(folder, error);
    // The folder is returned even when it could not be created, so callers meet the failure again
    // when they open files in it.
    if (error) Log::Error("cannot create the data folder " + folder.string() + ": " + error.message());
    return folder;
}

fs::path Paths::StreamingAssetsPath() {
    fs::path folder = Read(&Overrides::streamingAssets);
    return folder.empty() ? ExecutableFolder() / "StreamingAssets" : folder;
}

fs::path Paths::DefaultDataPath(const fs::path& programFolder, const fs::path& buildFolder,
                                const fs::path& sourceContent) {
    // Purely lexical, without touching the disk or resolving links. For the build folder
    // /src/build, a program in /src/build/bin gives "bin" and counts as inside, as does "." for
    // the build folder itself; /usr/bin gives "../../usr/bin" and does not. An empty result means
    // the two cannot be related.
    const fs::path inside =
        programFolder.lexically_normal().lexically_relative(buildFolder.lexically_normal());
    const bool fromBuild = !inside.empty() && *inside.begin() != "..";
    return fromBuild ? sourceContent : PersistentDataPath() / "levels";
}

fs::path Paths::DataPath() {
    fs::path folder = Read(&Overrides::data);
    return folder.empty() ? DefaultDataPath(ExecutableFolder(), ZORBLY_BUILD_FOLDER, ZORBLY_DEFAULT_DATA_PATH)
                          : folder;
}

fs::path Paths::ResourcesRoot() {
    fs::path folder = Read(&Overrides::resources);
    return folder.empty() ? fs::path(ZORBLY_DEFAULT_RESOURCES_ROOT) : folder;
}

void Paths::SetPersistentDataPath(fs::path folder) {
    Write(&Overrides::persistent, std::move(folder));
}
void Paths::SetStreamingAssetsPath(fs::path folder) {
    Write(&Overrides::streamingAssets, std::move(folder));
}
void Paths::SetDataPath(fs::path folder) {
    Write(&Overrides::data, std::move(folder));
}
void Paths::SetResourcesRoot(fs::path folder) {
    Write(&Overrides::resources, std::move(folder));
}

void Paths::ResetOverrides() {
    // Writing an empty path is what removes an override.
    for (auto member :
         {&Overrides::persistent, &Overrides::streamingAssets, &Overrides::data, &Overrides::resources})
        Write(member, {});
}

void Paths::ApplyArguments(const std::vector<std::string>& args) {
    const std::pair<const char*, void (*)(fs::path)> options[] = {
        {"--data-dir", &Paths::SetPersistentDataPath},
        {"--streaming-assets", &Paths::SetStreamingAssetsPath},
        {"--data-path", &Paths::SetDataPath},
        {"--resources", &Paths::SetResourcesRoot},
    };
    // Writing i + 1 < size() instead of subtracting keeps an empty list from wrapping around, and
    // skips an option that comes last without a value. When an option is repeated, the later one
    // wins.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        for (const auto& [name, set] : options)
            if (args[i] == name) set(args[i + 1]);
}

}  // namespace engine
