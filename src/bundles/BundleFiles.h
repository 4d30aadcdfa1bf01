#pragma once
// Whole-file reads and writes and a closing file descriptor, shared by the bundle code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Owns one POSIX file descriptor and closes it.
class ScopedFd {
  public:
    explicit ScopedFd(int fd = -1) : fd_(fd) {}
    ~ScopedFd();
    ScopedFd(ScopedFd&& other) noexcept : fd_(other.Release()) {}
    ScopedFd& operator=(ScopedFd&& other) noexcept;
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;

    static ScopedFd OpenForReading(const std::string& path);
    // Creates or truncates.
    static ScopedFd OpenForWriting(const std::string& path);

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    int Release();

    // Reads up to size bytes, retrying short reads; returns the count, or -1 on an error.
    long ReadSome(void* data, size_t size) const;
    bool WriteAll(const void* data, size_t size) const;

  private:
    int fd_;
};

class BundleFiles {
  public:
    // Large blocks keep hashing and decoding bound by the CPU, not by system calls.
    static constexpr size_t kBlockSize = 1u << 20;

    static bool ReadAll(const std::string& path, Bytes& out);
    // Creates or truncates the file and writes everything. No fsync: a torn file fails the next digest
    // comparison and is fetched again.
    static bool WriteAll(const std::string& path, const void* data, size_t size);
    static bool WriteAll(const std::string& path, const Bytes& data) {
        return WriteAll(path, data.data(), data.size());
    }
    static bool Exists(const std::string& path);
    // Removes a file if present; true when none is left.
    static bool Remove(const std::string& path);
};
