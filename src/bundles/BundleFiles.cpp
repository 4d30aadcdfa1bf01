/*
 * Wraps POSIX file calls so that descriptors are closed on each return path and partial transfers
 * are completed. ScopedFd owns a descriptor and supplies looping reads and writes. BundleFiles
 * builds whole-file operations on it and reports failure through its bool results.
 */
#include "bundles/BundleFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

ScopedFd::~ScopedFd() {
    if (fd_ >= 0) ::close(fd_);
}

ScopedFd& ScopedFd::operator=(ScopedFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        // Release empties the other object, so its destructor cannot close the descriptor a second
        // time.
        fd_ = other.Release();
    }
    return *this;
}

ScopedFd ScopedFd::OpenForReading(const std::string& path) {
    ScopedFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.IsOpen()) ::posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return file;
}

ScopedFd ScopedFd::OpenForWriting(const std::string& path) {
    return ScopedFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

int ScopedFd::Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

// Loops because read() may return less than asked. A count below size therefore means the end of
// the file, which the LZMA code relies on to detect its last block.
long ScopedFd::ReadSome(void* data, size_t size) const {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd_, static_cast<char*>(data) + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

bool ScopedFd::WriteAll(const void* data, size_t size) const {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd_, static_cast<const char*>(data) + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool BundleFiles::ReadAll(const std::string& path, Bytes& out) {
    ScopedFd file = ScopedFd::OpenForReading(path);
    struct stat info {};
    // Non-regular files are refused because st_size gives no usable length for a pipe or device.
    if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    out.resize(static_cast<size_t>(info.st_size));
    long got = file.ReadSome(out.data(), out.size());
    if (got < 0) return false;
    // Trims the buffer if the file shrank between fstat and the read.
    out.resize(static_cast<size_t>(got));
    return true;
}

bool BundleFiles::WriteAll(const std::string& path, const void* data, size_t size) {
    ScopedFd file = ScopedFd::OpenForWriting(path);
    if (!file.IsOpen() || !file.WriteAll(data, size)) return false;
    // close() can report a delayed write error, so its result counts. Release keeps the destructor
    // from closing the descriptor again.
    return ::close(file.Release()) == 0;
}

bool BundleFiles::Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool BundleFiles::Remove(const std::string& path) {
    // ENOENT counts as success because the wanted state, no file at path, already holds.
    return std::remove(path.c_str()) == 0 || errno == ENOENT;
}
