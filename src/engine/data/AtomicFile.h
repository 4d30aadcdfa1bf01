#pragma once
// Whole-file writes that survive a crash at any moment: readers see either the old or the new content.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to a temporary file next to `file`, syncs its data and renames it over `file`. With
// `previousCopy` set, the content `file` held before is kept there (renamed, not written again).
// Killing the process at any moment leaves the old or the new content. The renames reach the disk with
// the file system's next commit, without a sync of the folder of their own: a power cut before it
// leaves the previous content, whole. Returns an error text, empty on success.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                const std::filesystem::path& previousCopy = {});

// The whole content of a file, or none when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace engine
