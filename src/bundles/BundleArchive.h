#pragma once
// A bundle file: a ZIP archive of named entries. Entries are looked up by path or by file stem
// ("Levels/Level_7.txt" is found as "Level_7").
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

    // Opens a bundle file for reading; none when it is missing or not an archive.
    static std::unique_ptr<BundleArchive> Open(const std::string& path);

    // Packs every file below sourceDir (hidden ones skipped) in path order with fixed timestamps, so
    // the same folder always gives the same bytes. Returns the empty string on success, else the reason.
    static std::string Pack(const std::string& sourceDir, const std::string& outFile);

    // Entry paths with "/" separators, in archive order.
    const std::vector<std::string>& Paths() const { return paths_; }
    // Path of the first entry whose file name without extension is stem, or empty.
    std::string FindByStem(const std::string& stem) const;
    bool Read(const std::string& path, Bytes& out) const;

  private:
    explicit BundleArchive(zip* archive);

    zip* archive_;
    std::vector<std::string> paths_;
    std::unordered_map<std::string, std::string> pathByStem_;
};
