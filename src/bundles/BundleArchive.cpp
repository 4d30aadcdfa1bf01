/*
 * Reads and writes ZIP bundles through libzip. Opening an archive indexes its entry names once, by
 * path and by file stem; reads then go back to the archive by path and check each entry's claimed
 * size against the cap before allocating anything. Bytes arrive in bounded pieces, and a failed
 * read leaves the caller's buffer empty. Packing works the other way: it lists a folder in sorted
 * order, queues each file as an entry and writes everything when the archive is closed. Failures
 * while packing come back as text, failed reads as false.
 */
#include "bundles/BundleArchive.h"

#include <zip.h>

#include <algorithm>
#include <exception>
#include <filesystem>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

// 2000-01-01 00:00 UTC: entries carry no build time, so packing is reproducible.
constexpr time_t kFixedEntryTime = 946684800;
// Entries are read in pieces of this size, so memory follows the bytes that really arrive.
constexpr size_t kReadChunk = 64u << 10;

// Only the last extension is cut: "Levels/a.b.txt" gives "a.b". A name whose only dot comes first,
// such as ".txt", stays whole. Without a slash, npos + 1 wraps to 0 and the whole path is taken as
// the name.
std::string StemOf(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Any component that starts with a dot hides the file, so "a/.cache/x.txt" is skipped too. The
// path must be relative to the packed folder, or a dot folder above it would hide everything.
bool IsHidden(const fs::path& relative) {
    return std::any_of(relative.begin(), relative.end(),
                       [](const fs::path& part) { return part.string().starts_with('.'); });
}

// Images and sounds are compressed already; deflating them only costs time.
bool IsPrecompressed(const std::string& path) {
    for (const char* extension : {".png", ".ogg", ".wav", ".jpg"}) {
        if (path.ends_with(extension)) return true;
    }
    return false;
}

std::vector<std::string> ListFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        fs::path relative = entry.path().lexically_relative(root);
        if (entry.is_regular_file() && !IsHidden(relative)) files.push_back(relative.generic_string());
    }
    // Directory iteration has no defined order; sorting makes the entry order, and with it the
    // packed bytes, repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// Queues one file under its relative path. libzip reads the contents only when the archive is
// closed, so a file must stay in place until then and a read error can still surface there.
std::string AddEntry(zip* archive, const fs::path& root, const std::string& path) {
    zip_source_t* source = zip_source_file(archive, (root / path).c_str(), 0, -1);
    if (!source) return "cannot read " + path;
    zip_int64_t index = zip_file_add(archive, path.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive takes over the source only when the add succeeds; after a failure it still
        // belongs to this function.
        zip_source_free(source);
        return "cannot add " + path + ": " + zip_strerror(archive);
    }
    zip_uint64_t entry = static_cast<zip_uint64_t>(index);
    if (IsPrecompressed(path)) zip_set_file_compression(archive, entry, ZIP_CM_STORE, 0);
    if (zip_file_set_mtime(archive, entry, kFixedEntryTime, 0) != 0) return zip_strerror(archive);
    return {};
}

// Reads an open entry to its end into out; the checksum is verified on the read that reaches the end.
// At most one byte more than claimed is read: that byte shows the header understates the entry.
// Returns the reason of a failure, empty on success.
template <class Buffer>
std::string ReadToEnd(zip_file_t* file, uint64_t claimed, Buffer& out) {
    // With claimed = 100000 the limit is 100001: full reads bring 65536 and then 34464 bytes, and
    // the last asks for one more and gets 0. An entry claiming 0 bytes still gets one read.
    const uint64_t limit = claimed + 1;
    out.reserve(static_cast<size_t>(limit));
    while (out.size() < limit) {
        const size_t at = out.size();
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kReadChunk, limit - at));
        out.resize(at + want);
        const zip_int64_t got = zip_fread(file, out.data() + at, want);
        // Trims the buffer to what really arrived, so its size is always the count of valid bytes;
        // an error, reported as a negative count, adds none.
        out.resize(at + static_cast<size_t>(std::max<zip_int64_t>(got, 0)));
        if (got < 0) return std::string("cannot be read: ") + zip_error_strerror(zip_file_get_error(file));
        if (got == 0) break;
    }
    if (out.size() > claimed) return "holds more bytes than its header claims";
    if (out.size() < claimed) return "holds fewer bytes than its header claims";
    return {};
}

}  // namespace

// Takes ownership of the open archive. Entries ending in "/" are folders and are left out of both
// indexes.
BundleArchive::BundleArchive(zip* archive, uint64_t entryCap) : archive_(archive), entryCap_(entryCap) {
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!name || std::string(name).ends_with('/')) continue;
        paths_.emplace_back(name);
        // try_emplace keeps the first entry for a stem: if "A/x.txt" comes before "B/x.png", "x"
        // finds "A/x.txt". The other stays reachable by its path.
        pathByStem_.try_emplace(StemOf(paths_.back()), paths_.back());
    }
}

BundleArchive::~BundleArchive() {
    // Closes without writing anything back, which suits an archive opened read-only.
    zip_discard(archive_);
}

std::unique_ptr<BundleArchive> BundleArchive::Open(const std::string& path, uint64_t entryCap) {
    int error = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) return nullptr;
    return std::unique_ptr<BundleArchive>(new BundleArchive(archive, entryCap));
}

std::string BundleArchive::FindByStem(const std::string& stem) const {
    auto found = pathByStem_.find(stem);
    return found == pathByStem_.end() ? std::string() : found->second;
}

bool BundleArchive::Read(const std::string& path, Bytes& out) const {
    return ReadInto(path, out);
}

bool BundleArchive::Read(const std::string& path, std::string& out) const {
    return ReadInto(path, out);
}

template <class Buffer>
bool BundleArchive::ReadInto(const std::string& path, Buffer& out) const {
    out.clear();
    zip_stat_t info;
    zip_stat_init(&info);
    // An absent entry is an ordinary answer, so it returns without a log line; every failure past
    // this point is logged.
    if (zip_stat(archive_, path.c_str(), 0, &info) != 0) return false;
    std::string problem;
    if (!(info.valid & ZIP_STAT_SIZE)) {
        problem = "has no size";
    } else if (info.size > entryCap_) {
        // Refused before anything is allocated: the claim alone may be terabytes.
        problem = "claims " + std::to_string(info.size) + " bytes, more than the entry cap of " +
                  std::to_string(entryCap_);
    } else if (zip_file_t* file = zip_fopen_index(archive_, info.index, 0)) {
        try {
            // Exceptions are caught around the read alone, so the entry is closed below whether or
            // not the memory sufficed.
            problem = ReadToEnd(file, info.size, out);
        } catch (const std::exception&) {  // bad_alloc or length_error: a cap above the memory there is
            problem = "does not fit in memory";
        }
        if (zip_fclose(file) != 0 && problem.empty()) problem = "cannot be read to its end";
    } else {
        problem = std::string("cannot be opened: ") + zip_strerror(archive_);
    }
    if (problem.empty()) return true;
    out.clear();
    // clear keeps the capacity, so this asks for the memory of a failed large entry to be given
    // back.
    out.shrink_to_fit();
    engine::Log::Error("bundle entry " + path + " " + problem);
    return false;
}

// Every failure after the archive is opened must discard it, which drops the queued entries
// without writing them.
std::string BundleArchive::Pack(const std::string& sourceDir, const std::string& outFile) {
    std::error_code ignored;
    if (!fs::is_directory(sourceDir, ignored)) return sourceDir + " is not a folder";
    std::vector<std::string> files = ListFiles(sourceDir);
    if (files.empty()) return sourceDir + " holds no files";  // an empty archive is never written
    int error = 0;
    zip* archive = zip_open(outFile.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return "cannot create " + outFile;
    for (const std::string& path : files) {
        if (std::string problem = AddEntry(archive, sourceDir, path); !problem.empty()) {
            zip_discard(archive);
            return problem;
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open. The message belongs to it, so it is copied
        // before the discard.
        std::string problem = zip_strerror(archive);
        zip_discard(archive);
        return "cannot write " + outFile + ": " + problem;
    }
    return {};
}
