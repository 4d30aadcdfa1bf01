/*
 * Reads, searches and writes the bundle list, and decides which keys name a place for a bundle.
 * Serialize parses a text into entries and passes them through Add, which keeps the keys unique;
 * ToJson does the reverse. Faults in the text surface as FormatError, so a caller has one type to
 * catch.
 */
#include "bundles/AssetsBundleManifest.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace {

// The text of a member: a string's characters or a number's digits.
std::string MemberText(const nlohmann::json& element, const char* name) {
    auto member = element.find(name);
    if (member == element.end()) {
        throw AssetsBundleManifest::FormatError(std::string("manifest element lacks \"") + name + "\"");
    }
    if (member->is_string()) return member->get<std::string>();
    // A size may be written as 12 or "12"; both yield the text 12. A fraction such as 1.5 also
    // passes here, but ParseSize rejects it.
    if (member->is_number()) return member->dump();
    throw AssetsBundleManifest::FormatError(std::string("manifest member \"") + name + "\" is not text");
}

int64_t ParseSize(const std::string& text) {
    int64_t size = 0;
    // from_chars stops at the first character that does not fit, so the end is compared as well:
    // "12a" parses 12 but leaves "a" and is refused, as is an empty text.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw AssetsBundleManifest::FormatError("manifest size is not a 64-bit integer: " + text);
    }
    return size;
}

}  // namespace

bool AssetsBundleManifest::IsAllowedKey(std::string_view key) {
    constexpr std::string_view kRoot = "AssetsBundle/";
    if (!key.starts_with(kRoot) || key == kManifestKey) return false;
    std::string_view rest = key.substr(kRoot.size());
    for (std::string_view kindFolder : {"Model", "Scene", "UI"}) {
        if (rest == kindFolder) return false;  // the folder itself, not a file in it
        // The slash must follow directly: "UI/menu" is cut to "menu", while "UIx" is kept whole as
        // a file name in the root folder.
        if (rest.starts_with(kindFolder) && rest.size() > kindFolder.size() &&
            rest[kindFolder.size()] == '/') {
            rest.remove_prefix(kindFolder.size() + 1);
            break;
        }
    }
    // What is left is the file name: one path segment that names a file, not a folder.
    return !rest.empty() && rest != "." && rest != ".." &&
           rest.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

void AssetsBundleManifest::Add(std::string key, BundleInfo info) {
    // A linear search for each added entry, so reading a manifest takes time quadratic in its
    // length.
    if (Find(key)) throw FormatError("manifest path occurs twice: " + key);
    ResHashValues.emplace_back(std::move(key), std::move(info));
}

const AssetsBundleManifest::BundleInfo* AssetsBundleManifest::Find(const std::string& key) const {
    for (const Entry& entry : ResHashValues) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

std::string AssetsBundleManifest::ToJson() const {
    std::string json = "[";
    for (const auto& [key, info] : ResHashValues) {
        json += "{\"path\":\"" + key + "\",\"size\":\"" + std::to_string(info.size) + "\",\"hash\":\"" +
                info.hash + "\"},";
    }
    // Drops the comma after the last entry. With no entries the last character is the opening
    // bracket, which must stay.
    if (!ResHashValues.empty()) json.pop_back();
    return json + "]";
}

void AssetsBundleManifest::Serialize(const std::string& json) {
    ResHashValues.clear();
    nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (!document.is_array()) throw FormatError("manifest is not a JSON array");
    for (const nlohmann::json& element : document) {
        if (!element.is_object()) throw FormatError("manifest element is not an object");
        std::string path = MemberText(element, "path");
        std::string hash = MemberText(element, "hash");
        int64_t size = ParseSize(MemberText(element, "size"));
        Add(std::move(path), BundleInfo(std::move(hash), size));
    }
}
