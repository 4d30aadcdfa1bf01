/*
 * Creates a unique folder for a test, reads and writes files below it, and deletes it on
 * destruction.
 */
#include "TempDir.h"

#include <stdlib.h>

#include <stdexcept>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorbly-bundles-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the writable buffer, and pattern holds the
    // real name only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing a filesystem error from the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& relative, const std::string& content) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    if (!BundleFiles::WriteAll(file.string(), content.data(), content.size())) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file.string();
}

std::string TempDir::Read(const std::string& relative) const {
    Bytes bytes;
    // An unreadable file looks the same as an empty one to the caller.
    if (!BundleFiles::ReadAll((path_ / relative).string(), bytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}
