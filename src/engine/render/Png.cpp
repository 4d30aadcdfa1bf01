/*
 * Converts between PNG bytes, which carry straight alpha, and premultiplied images, using libpng
 * on memory buffers. Loading reads the whole file, walks its chunks to check sizes, lets PngReader
 * decode straight into the image's rows, and premultiplies last. Saving runs the other way,
 * undoing the premultiplication row by row into a byte vector that is then written out. libpng
 * reports errors by a long jump, so objects with destructors are kept outside the code that is
 * jumped over, and failures come back as nullopt, an empty vector or false.
 */
#include "engine/render/Png.h"

#include <png.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

#include "engine/Log.h"

namespace engine {

namespace {

// Bounds that keep a hostile file from costing more than a few hundred megabytes.
constexpr png_uint_32 kMaxSide = 8192;
// Tighter than the side limit alone: 8192 x 8192 passes kMaxSide but has twice this many pixels.
constexpr uint64_t kMaxPixels = 8192ull * 4096;        // 128 MiB of RGBA
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;  // one ancillary chunk, decompressed
constexpr png_uint_32 kMaxAncillaryChunks = 1000;
constexpr size_t kSignatureSize = 8;
constexpr size_t kChunkOverhead = 12;  // length, type and checksum

// Handed to libpng both as the source of the data and as the place for its error message. It does
// not own the bytes, and it must outlive the PngReader using it.
struct ReadCursor {
    std::span<const uint8_t> bytes;
    size_t offset = 0;
    char error[160] = {};
};

// libpng's own handlers print to stderr; the message is kept for the engine log instead.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    // EncodePng registers no cursor, so the pointer is null there and the message is dropped. A
    // long message is cut to fit the buffer.
    if (auto* cursor = static_cast<ReadCursor*>(png_get_error_ptr(png)))
        std::snprintf(cursor->error, sizeof cursor->error, "%s", message);
    // libpng requires that its error handler does not return; this lands at the setjmp in ReadInto
    // or EncodePng.
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromCursor(png_structp png, png_bytep out, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // Compared with what is left rather than as offset + length, which could overflow. The offset
    // never passes the size, so the subtraction cannot wrap, and png_error does not return, so the
    // copy below stays in bounds.
    if (length > cursor->bytes.size() - cursor->offset) png_error(png, "truncated PNG data");
    std::memcpy(out, cursor->bytes.data() + cursor->offset, length);
    cursor->offset += length;
}

// PNG stores its numbers with the high byte first: 00 00 01 00 is 256. Each shifted byte is
// widened to uint32_t first, since a shift by 24 in int could reach the sign bit.
uint32_t BigEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// The four type bytes come from the file, so anything but a letter becomes '?' to keep the log
// readable. The cast matters because isalpha is undefined for negative values.
std::string ChunkName(const uint8_t* type) {
    std::string name(reinterpret_cast<const char*>(type), 4);
    for (char& c : name)
        if (!std::isalpha(static_cast<unsigned char>(c))) c = '?';
    return name;
}

// Reads width and height from the first eight bytes of the IHDR data. An empty string means there
// is nothing to object to; otherwise it holds the text for the log.
std::string CheckImageSize(const uint8_t* header, uint32_t length) {
    if (length < 8) return {};  // libpng refuses a short header itself
    const uint32_t width = BigEndian32(header);
    const uint32_t height = BigEndian32(header + 4);
    if (width <= kMaxSide && height <= kMaxSide && uint64_t{width} * height <= kMaxPixels) return {};
    return std::to_string(width) + " x " + std::to_string(height) + " is more than the limit of " +
           std::to_string(kMaxSide) + " per side and " + std::to_string(kMaxPixels) + " pixels";
}

// The whole file is in memory, so before libpng allocates anything the image size is checked
// against the caps, and every chunk that claims more bytes than remain is refused, also when the file
// ends before its checksum. A file cut inside a length or type is left for libpng to report.
std::string CheckChunks(std::span<const uint8_t> bytes) {
    constexpr size_t kChecksum = 4;
    constexpr size_t kLengthAndType = kChunkOverhead - kChecksum;
    // Needs the signature already checked by DecodePng: with fewer than eight bytes the
    // subtraction would wrap.
    for (size_t offset = kSignatureSize; bytes.size() - offset >= kLengthAndType;) {
        const uint8_t* chunk = bytes.data() + offset;
        const uint32_t length = BigEndian32(chunk);
        const size_t afterType = bytes.size() - offset - kLengthAndType;
        // With 10 bytes left, afterType is 2, too few for a checksum, so remaining is 0 and the
        // chunk is refused even when its length is 0.
        const size_t remaining = afterType < kChecksum ? 0 : afterType - kChecksum;
        if (afterType < kChecksum || length > remaining) {
            return "chunk " + ChunkName(chunk + 4) + " claims " + std::to_string(length) + " bytes, only " +
                   std::to_string(remaining) + " remain";
        }
        if (std::memcmp(chunk + 4, "IHDR", 4) == 0) {
            if (std::string problem = CheckImageSize(chunk + 8, length); !problem.empty()) return problem;
        }
        // Bytes behind the end chunk are not looked at.
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;
        // The length was just found to fit, so offset stays within the data and the loop's
        // subtraction cannot wrap. A 13-byte IHDR at offset 8 puts the next chunk at 33.
        offset += kChunkOverhead + length;
    }
    return {};
}

// Owns libpng's read state.
class PngReader {
  public:
    // info_ is built from png_, which works because png_ is declared first. Either may end up
    // null, which ReadInto reports as a failure.
    explicit PngReader(ReadCursor& cursor)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &cursor, OnPngError, OnPngWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {
        if (png_) png_set_read_fn(png_, &cursor, ReadFromCursor);
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Decodes into image as RGBA. Everything with a destructor lives outside this function, so
    // libpng's error jump back into it skips none; false when libpng refuses (the cursor says why).
    bool ReadInto(Image& image, std::vector<png_bytep>& rows) {
        if (!png_ || !info_) return false;
        // Has to come before the libpng calls below, as an error in any of them returns here a
        // second time with a nonzero value. The image may then be partly filled, so the caller
        // must discard it.
        if (setjmp(png_jmpbuf(png_))) return false;
        png_set_user_limits(png_, kMaxSide, kMaxSide);
        png_set_chunk_cache_max(png_, kMaxAncillaryChunks);
        png_set_chunk_malloc_max(png_, kMaxChunkBytes);
        png_read_info(png_, info_);
        // These steps bring every colour type to four 8-bit channels: palettes, low-depth grey and
        // transparency chunks are expanded, 16 bits cut to 8, grey spread to RGB, and 0xFF added
        // as alpha where there is none. They must be set before png_read_update_info, which works
        // out the resulting row size.
        png_set_expand(png_);
        png_set_strip_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        const png_uint_32 width = png_get_image_width(png_, info_);
        const png_uint_32 height = png_get_image_height(png_, info_);
        if (uint64_t{width} * height > kMaxPixels) png_error(png_, "too many pixels");
        // libpng writes directly into the Pixel rows, so a row must be exactly four bytes per
        // pixel (400 for a width of 100); a longer one would run over the next row.
        if (png_get_rowbytes(png_, info_) != size_t{width} * sizeof(Pixel))
            png_error(png_, "unexpected row size");
        image.Resize(static_cast<int>(width), static_cast<int>(height));
        rows.resize(height);
        // The pointers go into the image's own storage, so they are taken after Resize and hold
        // only until the next one.
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = reinterpret_cast<png_bytep>(image.Row(static_cast<int>(y)));
        png_read_image(png_, rows.data());
        // Reads on to the end chunk, so an error behind the pixel data also fails the decode.
        png_read_end(png_, nullptr);
        return true;
    }

  private:
    png_structp png_;
    png_infop info_;
};

// libpng delivers its output in pieces; each is appended to the vector EncodePng registered.
void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Premultiply(Image& image) {
    for (int y = 0; y < image.Height(); ++y) {
        Pixel* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            Pixel& p = row[x];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
            // Alpha 255 leaves a channel unchanged.
            p = {static_cast<uint8_t>((p.r * p.a + 127) / 255), static_cast<uint8_t>((p.g * p.a + 127) / 255),
                 static_cast<uint8_t>((p.b * p.a + 127) / 255), p.a};
        }
    }
}

Pixel Unpremultiply(Pixel p) {
    // Avoids dividing by zero; a fully transparent pixel has no colour to recover.
    if (p.a == 0) return {};
    // Rounds to nearest, so a round trip may be off by a little: 100 at alpha 128 gives 25564 /
    // 128 = 199, where 200 went in. The min holds channels larger than their alpha at 255.
    auto channel = [&](uint8_t c) { return static_cast<uint8_t>(std::min(255, (c * 255 + p.a / 2) / p.a)); };
    return {channel(p.r), channel(p.g), channel(p.b), p.a};
}

}  // namespace

std::optional<Image> DecodePng(std::span<const uint8_t> bytes) {
    if (bytes.size() < kSignatureSize || png_sig_cmp(bytes.data(), 0, kSignatureSize) != 0) {
        Log::Error("PNG: not a PNG image");
        return std::nullopt;
    }
    if (std::string problem = CheckChunks(bytes); !problem.empty()) {
        Log::Error("PNG: " + problem);
        return std::nullopt;
    }
    // These three outlive the reader, and the cursor's message is still there to log after a
    // failed read.
    ReadCursor cursor{bytes};
    Image image;
    std::vector<png_bytep> rows;
    try {
        PngReader reader(cursor);
        if (!reader.ReadInto(image, rows)) {
            Log::Error(std::string("PNG: cannot decode: ") + (cursor.error[0] ? cursor.error : "unknown"));
            return std::nullopt;
        }
    } catch (const std::bad_alloc&) {
        // Resizing the image or the row table can throw; the reader has then already been
        // destroyed by unwinding.
        Log::Error("PNG: out of memory");
        return std::nullopt;
    }
    Premultiply(image);
    return image;
}

std::optional<Image> LoadPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("PNG: cannot open " + path);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return DecodePng(bytes);
}

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    png_infop info = png_create_info_struct(png);
    // One row is reused for the straight-alpha copy, so the source image is not changed. It is
    // allocated before setjmp so that an error jump does not skip its destructor.
    std::vector<Pixel> row(image.Width());
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, WriteToVector, nullptr);
    png_set_IHDR(png, info, image.Width(), image.Height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.Height(); ++y) {
        const Pixel* source = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) row[x] = Unpremultiply(source[x]);
        png_write_row(png, reinterpret_cast<png_const_bytep>(row.data()));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool SavePng(const std::string& path, const Image& image) {
    std::vector<uint8_t> bytes = EncodePng(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // An empty vector is how EncodePng reports failure, so it is treated like a failed write.
    if (bytes.empty() || !file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        Log::Error("PNG: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
