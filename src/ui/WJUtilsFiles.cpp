// File, text and property-list helpers of WJUtils.
#include <openssl/evp.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Log.h"
#include "engine/data/Paths.h"
#include "engine/net/Http.h"
#include "engine/ui/Utf8.h"
#include "ui/WJUtils.h"

namespace fs = std::filesystem;

std::unique_ptr<WJUtils> WJUtils::s_instance;
// Shared result list of QueryAllFilePaths(), which returns a reference to it: the next query
// overwrites what an earlier caller still refers to, so copy the list to keep it.
std::vector<std::string> WJUtils::s_filePaths;

namespace {

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) {
        // Unsigned bytes matter here: a negative char would be sign-extended and fill the upper
        // bits of the combined unit. The bytes 41 00 give 0x0041 in little-endian order.
        unsigned char a = bytes[i], b = bytes[i + 1];
        return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    // Stepping by whole units drops an odd last byte, and empty input gives an empty string.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            char32_t low = unit(i + 2);
            // Joins a surrogate pair into one code point. For D83D DE00: 0x3D shifted left by 10
            // is 0xF400, the low part is 0x200, and 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // step of 2 then skips the low unit.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        engine::AppendUtf8(out, c);
    }
    return out;
}

// A byte-order mark outranks `encoding` and is removed from the result. Without a mark, UTF-8
// bytes are returned unchanged and are not checked for validity.
std::string Decode(std::string bytes, WJUtils::TextEncoding encoding) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
    if (bytes.starts_with("\xFF\xFE")) return Utf16ToUtf8(std::string_view(bytes).substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return Utf16ToUtf8(std::string_view(bytes).substr(2), true);
    switch (encoding) {
        case WJUtils::TextEncoding::UTF16LE:
            return Utf16ToUtf8(bytes, false);
        case WJUtils::TextEncoding::UTF16BE:
            return Utf16ToUtf8(bytes, true);
        case WJUtils::TextEncoding::Latin1: {
            std::string out;
            // A Latin-1 byte equals its code point, so 0xE9 becomes U+00E9. The unsigned type
            // keeps bytes from 0x80 up from turning negative.
            for (unsigned char c : bytes) engine::AppendUtf8(out, c);
            return out;
        }
        case WJUtils::TextEncoding::UTF8:
            break;
    }
    return bytes;
}

// Blocks the calling thread and pumps the HTTP service itself while it waits. The body is returned
// as received, without passing through Decode(), so the `encoding` argument of ReadFileAllText()
// has no effect on URLs.
std::string FetchText(const std::string& url) {
    using Clock = std::chrono::steady_clock;
    std::shared_ptr<engine::HttpRequest> request = engine::Http::Current().Get(url);
    Clock::time_point start = Clock::now();
    while (!request->isDone()) {
        // A timeout returns empty text without a log entry, unlike a request that ends with an
        // error.
        if (Clock::now() - start > std::chrono::seconds(10)) return {};
        engine::Http::Current().Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!request->error().empty()) {
        engine::Log::Warning("ReadFileAllText: " + url + ": " + request->error());
        return {};
    }
    return request->body();
}

std::optional<PlistValue> ReadPlistOfKind(const std::string& path, PlistValue::Kind kind) {
    std::string text = WJUtils::ReadStreamingAssetsFileAllText(path);
    std::optional<PlistValue> root = PlistValue::Parse(text);
    // The root's kind is checked here so that callers expecting a dictionary never receive an
    // array, or the reverse.
    if (!root || root->kind != kind) return std::nullopt;
    return root;
}

}  // namespace

WJUtils& WJUtils::SharedInstance() {
    if (!s_instance) s_instance = std::make_unique<WJUtils>();
    return *s_instance;
}

std::string WJUtils::GetWritableFolderPath(std::string_view folder) {
    // `folder` should be relative, because joining with an absolute path replaces the base folder.
    fs::path path = engine::Paths::PersistentDataPath() / folder;
    // Creates missing parent folders as well and accepts an existing folder; a failure throws
    // std::filesystem::filesystem_error.
    fs::create_directories(path);
    return path.string();
}

std::string WJUtils::ReadFileAllText(const std::string& fullPath, TextEncoding encoding) {
    if (fullPath.find("://") != std::string::npos) return FetchText(fullPath);
    // Binary mode prevents newline translation, which would corrupt UTF-16 text before it is
    // decoded.
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return {};
    std::ostringstream bytes;
    // An empty file sets the fail bit on `bytes`, yet str() still gives an empty string. Callers
    // therefore cannot tell an empty file from an unreadable one.
    bytes << in.rdbuf();
    return Decode(bytes.str(), encoding);
}

std::string WJUtils::ReadStreamingAssetsFileAllText(const std::string& path) {
    return ReadFileAllText((engine::Paths::StreamingAssetsPath() / path).string());
}

std::optional<PlistValue> WJUtils::ReadStreamingAssetsPlist(const std::string& path) {
    return ReadPlistOfKind(path, PlistValue::Kind::Dict);
}

std::optional<PlistValue> WJUtils::ReadStreamingAssetsPlistArray(const std::string& path) {
    return ReadPlistOfKind(path, PlistValue::Kind::Array);
}

// With no keys the result is `o` itself, so the pointer must not outlive the value passed in.
const PlistValue* WJUtils::ReadDictObjectByKeys(const PlistValue& o, const std::vector<std::string>& keys) {
    const PlistValue* current = &o;
    for (const std::string& key : keys) {
        current = current->Find(key);
        if (current == nullptr) return nullptr;
    }
    return current;
}

std::optional<std::string> WJUtils::ReadDictStringByKeys(const PlistValue& o,
                                                         const std::vector<std::string>& keys) {
    const PlistValue* value = ReadDictObjectByKeys(o, keys);
    return value != nullptr ? value->AsText() : std::nullopt;
}

std::optional<float> WJUtils::ReadDictFloatByKeys(const PlistValue& o, const std::vector<std::string>& keys) {
    const PlistValue* value = ReadDictObjectByKeys(o, keys);
    return value != nullptr ? value->AsFloat() : std::nullopt;
}

std::optional<int> WJUtils::ReadDictIntByKeys(const PlistValue& o, const std::vector<std::string>& keys) {
    const PlistValue* value = ReadDictObjectByKeys(o, keys);
    return value != nullptr ? value->AsInt() : std::nullopt;
}

bool WJUtils::IsDirTestPassed(const std::string& dir, const std::vector<std::string>* excludeDir) {
    if (excludeDir == nullptr) return true;
    for (const std::string& excluded : *excludeDir) {
        // Compares plain text endings, not whole folder names: "cache" also excludes
        // "/data/mycache", while "/cache" does not.
        if (dir.ends_with(excluded)) return false;
    }
    return true;
}

const std::vector<std::string>& WJUtils::QueryAllFilePaths(const std::string& rootDir, bool needMeta,
                                                           const std::vector<std::string>* excludeDir) {
    s_filePaths.clear();
    // The recursion only appends, so the list has to be cleared before it starts.
    RecursionDirToFilePaths(rootDir, needMeta, excludeDir);
    return s_filePaths;
}

void WJUtils::RecursionDirToFilePaths(const std::string& rootDir, bool needMeta,
                                      const std::vector<std::string>* excludeDir) {
    // The root is tested like every subfolder, so an excluded root gives an empty list.
    if (!IsDirTestPassed(rootDir, excludeDir)) return;
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    // With the error code, a folder that is missing or cannot be opened counts as empty instead of
    // throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(rootDir, error)) entries.push_back(entry);
    // Directory iteration has no defined order; sorting by path makes the result repeatable.
    std::sort(entries.begin(), entries.end());
    // Subfolders wait until all files of this folder are listed, so "b.txt" comes before
    // "a/x.txt".
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : entries) {
        std::string path = entry.path().string();
        if (entry.is_directory()) {
            folders.push_back(path);
            continue;
        }
        bool isMeta = path.ends_with(".meta");
        // Removing the 5 characters of ".meta" gives the companion's path. With needMeta,
        // "hat.png.meta" is kept beside the file "hat.png", but "Hats.meta" is dropped when "Hats"
        // is a folder.
        bool metaOfFolder = isMeta && fs::is_directory(path.substr(0, path.size() - 5));
        if (isMeta && (!needMeta || metaOfFolder)) continue;
        s_filePaths.push_back(path);
    }
    for (const std::string& folder : folders) RecursionDirToFilePaths(folder, needMeta, excludeDir);
}

std::string WJUtils::Md5(std::string_view input) {
    // EVP_MAX_MD_SIZE fits the largest OpenSSL digest; `length` reports how many bytes were
    // written, 16 for MD5.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // The high four bits come first, so the byte 0x3F becomes "3F" and a small byte such as
        // 0x0A keeps its leading zero.
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0xF];
    }
    return text;
}
