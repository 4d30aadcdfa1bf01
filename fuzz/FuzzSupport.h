#pragma once
// Shared pieces of the fuzz programs: the input as text, scratch files for readers that take a path,
// and a check that stops the run with a message when a property of a reader does not hold.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
inline std::span<const uint8_t> AsBytes(const uint8_t* data, size_t size) {
    return {data, size};
}

// A path in this process's scratch folder (created on first use, removed at exit).
std::string ScratchPath(const std::string& name);
// Writes the input to ScratchPath(name) and returns that path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

// Aborts with `what` when `condition` is false, so libFuzzer keeps the input as a crash.
void Check(bool condition, const char* what);

}  // namespace fuzz
