/*
 * Gives fuzz programs files to hand to path-based readers, and a way to stop on a broken property.
 * Both path helpers resolve names through one lazily made folder shared by the whole process.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"

namespace {

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        // The process id keeps fuzz processes running side by side from overwriting each other's
        // inputs.
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("zorbly-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return path;
    }();
    return folder;
}

}  // namespace

// Readers log every fault they meet; printing millions of those lines would be most of the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetPrinting(false);
    return 0;
}

namespace fuzz {

std::string ScratchPath(const std::string& name) {
    return (ScratchFolder() / name).string();
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchPath(name);
    // The temporary stream closes at the end of this statement, so the bytes are flushed before a
    // reader opens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    return path;
}

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
