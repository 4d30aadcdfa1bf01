#pragma once
// A key-value store of 32-bit integers and strings kept in one JSON file. Writes stay in memory until
// Save(); a saved write survives the process being killed at any moment afterwards (a power cut within
// the file system's commit interval may take the store back to the save before, never to a torn file).
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefStore {
  public:
    // Loads `file`; when it is damaged or missing, the copy kept by the previous save is used.
    explicit PrefStore(std::filesystem::path file);
    // Saves writes that were not saved yet.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // A key that is absent, or holds the other kind of value, reads as `fallback`.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store to its file if anything changed since the last save. False (and an error in
    // the log) when the file could not be written; the values stay in memory for the next try.
    bool Save();

    const std::filesystem::path& File() const { return file_; }
    // Where the content before the last save is kept.
    std::filesystem::path PreviousCopyFile() const;

  private:
    using Value = std::variant<int32_t, std::string>;
    struct Entry {
        Value value;
        std::string saved;  // `"key": value` as the file holds it; empty until the next save makes it
    };
    using Entries = std::map<std::string, Entry, std::less<>>;
    void Load();
    bool LoadFrom(const std::filesystem::path& file);
    void SetValue(std::string_view key, Value value);
    // The file's text; only entries changed since the last save are turned into text again.
    std::string Serialized();

    std::filesystem::path file_;
    Entries values_;
    bool unsaved_ = false;
};

}  // namespace engine
