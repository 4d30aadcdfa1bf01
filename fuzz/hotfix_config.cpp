// Script configurations: any text gives its registration chunks or none (logged), never a fault. The
// chunks themselves run only after the signature check, fuzzed on its own.
#include "FuzzSupport.h"
#include "app/HotfixManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto chunks = HotfixManager::ReadChunks(std::string(fuzz::AsText(data, size)));
    for (const std::string& chunk : chunks.value_or(std::vector<std::string>{})) {
        fuzz::Check(chunk.starts_with(HotfixManager::kRegistrationFunction),
                    "a chunk is a registration call");
    }
    return 0;
}
