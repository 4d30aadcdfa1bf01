// settings.json: any input gives settings (defaults for what is missing or mistyped), never a fault.
#include "engine/data/Settings.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Settings::FromJson(fuzz::AsText(data, size), "settings.json");
    return 0;
}
