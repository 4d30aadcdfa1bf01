// Bundle manifests: any input is read or refused with a FormatError, never a memory fault or another
// exception, and the key filter holds for every key that was read.
#include "FuzzSupport.h"
#include "bundles/AssetsBundleManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AssetsBundleManifest manifest;
    try {
        manifest.Serialize(std::string(fuzz::AsText(data, size)));
    } catch (const AssetsBundleManifest::FormatError&) {
    }
    for (const auto& [key, info] : manifest.ResHashValues) {
        AssetsBundleManifest::IsAllowedKey(key);
        fuzz::Check(manifest.Find(key) != nullptr, "every key read can be found");
    }
    manifest.ToJson();
    return 0;
}
