#pragma once
// A fresh folder below the system temp folder, removed with everything in it when the helper goes.
#include <filesystem>
#include <string>

namespace testing_support {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::filesystem::path& relative) const { return (path_ / relative).string(); }

    // Writes a file, creating its folders, and returns its full path.
    std::string Write(const std::filesystem::path& relative, const std::string& content) const;
    // The file's bytes; empty when it cannot be read.
    std::string Read(const std::filesystem::path& relative) const;

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
