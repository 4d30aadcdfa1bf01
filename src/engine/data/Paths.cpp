/*
 * Resolves the program's folders, each from an override if one is set and otherwise from a
 * default. Overrides arrive through the setters, directly or from command-line arguments, and live
 * in one shared state behind a mutex. The getters look them up on each call, so a change applies
 * to later calls and not to paths already handed out.
 */
#include "engine/data/Paths.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/Log.h"

#ifndef ZORBLY_DEFAULT_DATA_PATH
// A build can define its own value. This default is relative, so it is resolved against the
// working directory.
#define ZORBLY_DEFAULT_DATA_PATH "content"
#endif
#ifndef ZORBLY_DEFAULT_RESOURCES_ROOT
#define ZORBLY_DEFAULT_RESOURCES_ROOT "assets"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

// An empty path means no override.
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

// Returns a copy made under the lock, so the caller's path is unaffected by a later Write. The
// member pointer lets one function serve all four folders.
fs::path Read(fs::path Overrides::*member) {
    std::lock_guard lock(State().mutex);
    return State().*member;
}

void Write(fs::path Overrides::*member, fs::path value) {
    std::lock_guard lock(State().mutex);
    State().*member = std::move(value);
}

// Linux exposes the running program as this link; if it cannot be read, the working directory
// stands in.
fs::path ExecutableFolder() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : exe.parent_path();
}

}  // namespace

// Takes the environment values as parameters, so the choice does not depend on the process
// environment. "/data" as the first gives "/data/zorbly"; a null, empty or relative value falls
// through to the home folder, and without that to the temporary one.
fs::path Paths::DefaultPersistentDataPath(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / "zorbly";
    if (home && *home) return fs::path(home) / ".local" / "share" / "zorbly";
    return fs::temp_directory_path() / "zorbly";
}

fs::path Paths::PersistentDataPath() {
    fs::path folder = Read(&Overrides::persistent);
    if (folder.empty()) folder = DefaultPersistentDataPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    std::error_code error;
    // Creating a folder that already exists is no error, so this can run on each call. A failure
    // is logged and the path is returned anyway, so callers must still handle failing file access.
    fs::create_directories(folder, error);
    if (error) Log::Error("cannot create the data folder " + folder.string() + ": " + error.message());
    return folder;
}

fs::path Paths::StreamingAssetsPath() {
    fs::path folder = Read(&Overrides::streamingAssets);
    return folder.empty() ? ExecutableFolder() / "StreamingAssets" : folder;
}

fs::path Paths::DataPath() {
    fs::path folder = Read(&Overrides::data);
    return folder.empty() ? fs::path(ZORBLY_DEFAULT_DATA_PATH) : folder;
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

// Writing an empty path brings the default back.
void Paths::ResetOverrides() {
    for (auto member :
         {&Overrides::persistent, &Overrides::streamingAssets, &Overrides::data, &Overrides::resources})
        Write(member, {});
}

// Each option takes the argument after it as its value, so an option in last place is ignored.
// Unknown arguments are skipped, and when an option is repeated the last value wins.
void Paths::ApplyArguments(const std::vector<std::string>& args) {
    const std::pair<const char*, void (*)(fs::path)> options[] = {
        {"--data-dir", &Paths::SetPersistentDataPath},
        {"--streaming-assets", &Paths::SetStreamingAssetsPath},
        {"--data-path", &Paths::SetDataPath},
        {"--resources", &Paths::SetResourcesRoot},
    };
    for (size_t i = 0; i + 1 < args.size(); ++i)
        for (const auto& [name, set] : options)
            if (args[i] == name) set(args[i + 1]);
}

}  // namespace engine
