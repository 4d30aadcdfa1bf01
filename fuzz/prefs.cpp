// prefs.json: any file opens as a store (a damaged one falls back to an empty store) and reads without
// a fault.
#include <filesystem>

#include "FuzzSupport.h"
#include "engine/data/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::WriteScratchFile("prefs.json", data, size);
    // No copy of an earlier input may stand in for this one.
    for (const char* left : {".bak", ".damaged"}) std::filesystem::remove(file + left);
    const engine::PrefStore store(file);
    store.GetInt("Level");
    store.GetString("Language");
    store.HasKey("SoundOn");
    return 0;
}
