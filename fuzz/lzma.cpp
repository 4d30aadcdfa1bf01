// LZMA-alone files: any input decodes or fails with a reason, within the output limit, and a failed
// decode leaves no output file.
#include <filesystem>

#include "FuzzSupport.h"
#include "bundles/CryptUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint64_t kOutputLimit = 16u << 20;
    const std::string in = fuzz::WriteScratchFile("in.lzma", data, size);
    const std::string out = fuzz::ScratchPath("out.bin");
    CryptUtils::IsLZMACompressFile(in);
    const std::string error = CryptUtils::DecompressFileLZMA(in, out, kOutputLimit);
    if (error.empty()) {
        fuzz::Check(std::filesystem::file_size(out) <= kOutputLimit, "a decode stays within its limit");
        std::filesystem::remove(out);
    } else {
        fuzz::Check(!std::filesystem::exists(out), "a failed decode leaves no output");
    }
    return 0;
}
