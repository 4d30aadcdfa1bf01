// prefs.json: any file opens as a store (damaged ones fall back), reads and saves without a fault.
#include <filesystem>

#include "FuzzSupport.h"
#include "engine/data/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::WriteScratchFile("prefs.json", data, size);
    // No copy of an earlier input may stand in for this one.
    for (const char* left : {".bak", ".damaged"}) std::filesystem::remove(file + left);
    engine::PrefStore store(file);
    store.GetInt("Level");
    store.GetString("Language");
    store.SetInt("Level", 2);
    fuzz::Check(store.Save(), "a store read from any file saves");
    fuzz::Check(engine::PrefStore(file).GetInt("Level") == 2, "a saved value reads back");
    return 0;
}
