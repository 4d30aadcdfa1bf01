#include "engine/data/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;
namespace {

// Reads errno, so call it before anything else can overwrite the failed call's code.
std::string Failure(const char* step, const fs::path& path) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(errno);
}

std::string WriteAndSync(const fs::path& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("open", path);
    std::string error;
    for (size_t done = 0; done < bytes.size() && error.empty();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) error = Failure("write", path);
        if (n > 0) done += static_cast<size_t>(n);
    }
    // The data and the size (all a reader needs); the rest of the inode may follow later.
    if (error.empty() && ::fdatasync(fd) != 0) error = Failure("fdatasync", path);
    if (::close(fd) != 0 && error.empty()) error = Failure("close", path);
    return error;
}

// Writes the temporary file and moves it into place; the temporary file is left for the caller to
// remove when this fails.
std::string ReplaceByTemp(const fs::path& file, const fs::path& temp, std::string_view bytes,
                          const fs::path& previousCopy) {
    if (std::string error = WriteAndSync(temp, bytes); !error.empty()) return error;
    std::error_code exists;
    if (!previousCopy.empty() && fs::exists(file, exists) &&
        std::rename(file.c_str(), previousCopy.c_str()) != 0)
        return Failure("rename", file);
    // Between these two renames only the previous copy exists; readers fall back to it.
    if (std::rename(temp.c_str(), file.c_str()) != 0) return Failure("rename", temp);
    return {};
}

}  // namespace

std::string WriteFileAtomically(const fs::path& file, std::string_view bytes, const fs::path& previousCopy) {
    const fs::path temp = fs::path(file).concat(".tmp");
    std::string error = ReplaceByTemp(file, temp, bytes, previousCopy);
    if (!error.empty()) {
        std::error_code ignored;
        fs::remove(temp, ignored);  // a full disk would otherwise keep an empty file behind
    }
    return error;
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

}  // namespace engine
