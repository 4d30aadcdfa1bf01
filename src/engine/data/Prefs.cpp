#include "engine/data/Prefs.h"

#include <cstdlib>
#include <memory>

#include "engine/Log.h"
#include "engine/data/Paths.h"

namespace engine {
namespace {

std::unique_ptr<PrefStore>& OpenStore() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

}  // namespace

PrefStore& Prefs::Store() {
    std::unique_ptr<PrefStore>& store = OpenStore();
    if (store) return *store;
    const std::filesystem::path file = Paths::PersistentDataPath() / kFileName;
    // Logging first makes the log outlive the exit handler below, which may log a failed save.
    Log::Info("preferences: " + file.string());
    static const bool closesAtExit = std::atexit([] { Prefs::Close(); }) == 0;
    (void)closesAtExit;
    store = std::make_unique<PrefStore>(file);
    return *store;
}

void Prefs::Close() {
    OpenStore().reset();
}

}  // namespace engine
