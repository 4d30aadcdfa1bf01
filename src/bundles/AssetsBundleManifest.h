#pragma once
// The list of bundles by relative path with the digest and size of each file, as a JSON text.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AssetsBundleManifest {
  public:
    struct BundleInfo {
        BundleInfo(std::string hash, int64_t size) : hash(std::move(hash)), size(size) {}
        std::string hash;  // MD5 of the file as it lies in local storage, upper-case hex
        int64_t size;
        bool operator==(const BundleInfo&) const = default;
    };
    using Entry = std::pair<std::string, BundleInfo>;

    // Raised by Serialize for a text that is not a manifest.
    class FormatError : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // Key (relative path) to info, in insertion order; keys are unique.
    std::vector<Entry> ResHashValues;

    AssetsBundleManifest() = default;

    // Where the manifest itself lies, in the packaged area and on the server.
    static constexpr const char* kManifestKey = "AssetsBundle/Manifest.json";

    // True for "AssetsBundle/NAME" and "AssetsBundle/{Model,Scene,UI}/NAME": the only places a bundle
    // may be written. Absolute paths, other folders, empty names, "." and ".." as names, and the
    // manifest's own key are refused.
    static bool IsAllowedKey(std::string_view key);

    // Adds an entry; a key that is already present raises FormatError.
    void Add(std::string key, BundleInfo info);
    const BundleInfo* Find(const std::string& key) const;

    // "[{"path":"…","size":"…","hash":"…"},…]" with no whitespace and no escaping.
    std::string ToJson() const;
    // Replaces the entries with those of a manifest text. On a FormatError the entries read before
    // the faulty element stay.
    void Serialize(const std::string& json);
};
