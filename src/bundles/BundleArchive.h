#pragma once
// A bundle file: a ZIP archive of named entries. Entries are looked up by path or by file stem
// ("Levels/Level_7.txt" is found as "Level_7").
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bundles/BundleFiles.h"

struct zip;

class BundleArchive {
  public:
    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    // Opens a bundle file for reading; none when it is missing or not an archive. No entry larger
    // than entryCap bytes is ever read.
    static std::unique_ptr<BundleArchive> Open(const std::string& path, uint64_t entryCap);

    // Packs every file below sourceDir (hidden ones skipped) in path order with fixed timestamps, so
    // the same folder always gives the same bytes. Returns the empty string on success, else the reason.
    static std::string Pack(const std::string& sourceDir, const std::string& outFile);

    // Entry paths with "/" separators, in archive order.
    const std::vector<std::string>& Paths() const { return paths_; }
    // Path of the first entry whose file name without extension is stem, or empty.
    std::string FindByStem(const std::string& stem) const;
    // The whole entry, checked against its checksum. False when it is absent; false and logged when
    // its header claims more than the cap, its data disagree with the header's size or checksum, or
    // it cannot be decoded.
    bool Read(const std::string& path, Bytes& out) const;
    // The same into text, without a second copy of the entry.
    bool Read(const std::string& path, std::string& out) const;

  private:
    BundleArchive(zip* archive, uint64_t entryCap);
    template <class Buffer>
    bool ReadInto(const std::string& path, Buffer& out) const;

    zip* archive_;
    uint64_t entryCap_;
    std::vector<std::string> paths_;
    std::unordered_map<std::string, std::string> pathByStem_;
};
