/*
 * Assembles a ZIP archive in memory. BuildZip writes a local header, name, extra field and data
 * for each entry and remembers where each began; a second pass writes the central directory from
 * those records, and the end record closes the file. The claimed size and checksum are copied from
 * the entry unchecked, which is how a header can lie, while the compressed size is the real one.
 */
#include "ZipFixture.h"

#include <algorithm>

#include "support/Crc32.h"

namespace {

constexpr uint16_t kMethodDeflate = 8;
constexpr uint32_t kNoSize = 0xFFFFFFFF;  // the real value is in the zip64 extra field

// Collects the bytes with the low one first, as ZIP requires. Take() moves them out, so it is the
// last call on a writer.
class Writer {
  public:
    void U16(uint32_t value) { Bytes(value, 2); }
    void U32(uint64_t value) { Bytes(value, 4); }
    void U64(uint64_t value) { Bytes(value, 8); }
    void Raw(std::string_view bytes) { out_.append(bytes); }
    size_t Size() const { return out_.size(); }
    std::string Take() { return std::move(out_); }

  private:
    // Emits the lowest bytes and drops the rest: 0x0304 with a count of 2 becomes 04 03.
    void Bytes(uint64_t value, int count) {
        for (int i = 0; i < count; ++i) out_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    std::string out_;
};

// Each block has a flag byte, a length, its complement and at most 65535 bytes of data. 70000
// bytes become a block of 65535 and a final one of 4465, 70010 bytes in all. The loop tests at its
// end so that empty data still gets the final block a deflate stream needs.
std::string StoredDeflate(std::string_view data) {
    Writer blocks;
    do {
        const size_t length = std::min<size_t>(data.size(), 0xFFFF);
        blocks.Raw(std::string(1, length == data.size() ? '\1' : '\0'));  // final flag, no compression
        blocks.U16(static_cast<uint32_t>(length));
        // The complement lets a reader check the length: 5 is followed by 0xFFFA.
        blocks.U16(static_cast<uint32_t>(~length & 0xFFFF));
        blocks.Raw(data.substr(0, length));
        data.remove_prefix(length);
    } while (!data.empty());
    return blocks.Take();
}

// An identifier, the length of what follows (two 8-byte numbers make 16) and the sizes. The format
// wants the uncompressed size first.
std::string Zip64Sizes(uint64_t size, uint64_t compressed) {
    Writer extra;
    extra.U16(0x0001);
    extra.U16(16);
    extra.U64(size);
    extra.U64(compressed);
    return extra.Take();
}

// What the directory pass needs to know about an entry already written. The pointer leads into the
// caller's vector, so it holds for the duration of BuildZip.
struct Placed {
    const ZipEntry* entry;
    std::string compressed;
    std::string extra;
    size_t offset;
};

// The fields local and central headers share, from "version needed" to the extra field's length.
void CommonFields(Writer& out, const Placed& placed) {
    const bool zip64 = placed.entry->zip64;
    // The format version a reader needs: 4.5 for zip64 and 2.0 for deflate.
    out.U16(zip64 ? 45 : 20);
    out.U16(0);  // flags
    out.U16(kMethodDeflate);
    out.U16(0);       // time
    out.U16(0x2821);  // 2000-01-01
    out.U32(placed.entry->crc);
    out.U32(zip64 ? kNoSize : placed.compressed.size());
    out.U32(zip64 ? kNoSize : placed.entry->claimedSize);
    out.U16(static_cast<uint32_t>(placed.entry->name.size()));
    out.U16(static_cast<uint32_t>(placed.extra.size()));
}

}  // namespace

ZipEntry HonestEntry(std::string name, std::string data, bool zip64) {
    ZipEntry entry{std::move(name), std::move(data)};
    // Size and checksum are taken from the entry, because the parameter has been moved from by
    // now.
    entry.claimedSize = entry.data.size();
    entry.crc = testing_support::Crc32(entry.data);
    entry.zip64 = zip64;
    return entry;
}

std::string BuildZip(const std::vector<ZipEntry>& entries) {
    Writer out;
    std::vector<Placed> placed;
    for (const ZipEntry& entry : entries) {
        // The offset is taken before the signature is written, so it points at the start of the
        // local header.
        Placed p{&entry, StoredDeflate(entry.data), "", out.Size()};
        if (entry.zip64) p.extra = Zip64Sizes(entry.claimedSize, p.compressed.size());
        out.U32(0x04034b50);
        CommonFields(out, p);
        out.Raw(entry.name);
        out.Raw(p.extra);
        out.Raw(p.compressed);
        placed.push_back(std::move(p));
    }
    const size_t directoryStart = out.Size();
    for (const Placed& p : placed) {
        out.U32(0x02014b50);
        out.U16(p.entry->zip64 ? 45 : 20);  // made by
        CommonFields(out, p);
        out.U16(0);  // comment length
        out.U16(0);  // disk
        out.U16(0);  // internal attributes
        out.U32(0);  // external attributes
        // The offset keeps its 32-bit field even for zip64 entries, which is why the extra field
        // carries just the two sizes.
        out.U32(p.offset);
        out.Raw(p.entry->name);
        out.Raw(p.extra);
    }
    // Measured before the end record is begun, as that is not part of the directory.
    const size_t directorySize = out.Size() - directoryStart;
    out.U32(0x06054b50);
    out.U16(0);
    out.U16(0);
    // Entries on this disk and entries in total, which are equal in an archive of one part. Both
    // fields have 16 bits, so the limit is 65535 entries.
    out.U16(static_cast<uint32_t>(entries.size()));
    out.U16(static_cast<uint32_t>(entries.size()));
    out.U32(directorySize);
    out.U32(directoryStart);
    out.U16(0);
    return out.Take();
}
