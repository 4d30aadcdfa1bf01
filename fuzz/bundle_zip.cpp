// Bundle files: any input opens or is refused, and every entry reads or fails within the entry cap,
// without a fault or an exception.
#include "FuzzSupport.h"
#include "bundles/BundleArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint64_t kEntryCap = 16u << 20;
    const std::string file = fuzz::WriteScratchFile("bundle.assetbundle", data, size);
    std::unique_ptr<BundleArchive> archive = BundleArchive::Open(file, kEntryCap);
    if (!archive) return 0;
    for (const std::string& path : archive->Paths()) {
        Bytes bytes;
        if (archive->Read(path, bytes))
            fuzz::Check(bytes.size() <= kEntryCap, "an entry read stays within the cap");
        archive->FindByStem(path);
    }
    return 0;
}
