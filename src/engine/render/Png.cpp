/*
 * Converts between PNG bytes and premultiplied images through libpng. Decoding checks the
 * signature, has libpng write RGBA straight into the image's rows and then premultiplies; encoding
 * goes the other way, one row at a time. Callbacks let libpng read from and write to memory, so
 * the file functions just move whole buffers. An error inside libpng jumps back to the setjmp in
 * DecodePng or EncodePng, which frees the libpng structures and returns an empty result.
 */
#include "engine/render/Png.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace engine {

namespace {

struct ReadCursor {
    std::span<const uint8_t> bytes;
    size_t offset = 0;
};

// libpng's own handlers print to stderr; failures are reported through the engine log instead.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
    // libpng requires that an error handler never return, hence the jump.
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromCursor(png_structp png, png_bytep out, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // libpng expects exactly `length` bytes, so a short read has to be raised as an error;
    // png_error does not return.
    if (cursor->offset + length > cursor->bytes.size()) png_error(png, "truncated PNG data");
    std::memcpy(out, cursor->bytes.data() + cursor->offset, length);
    cursor->offset += length;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Premultiply(Image& image) {
    for (int y = 0; y < image.Height(); ++y) {
        Pixel* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            Pixel& p = row[x];
            // Adding 127 rounds to nearest: 201 at alpha 128 gives 25728 / 255 = 100.9 and is
            // stored as 101, where plain division would give 100.
            p = {static_cast<uint8_t>((p.r * p.a + 127) / 255), static_cast<uint8_t>((p.g * p.a + 127) / 255),
                 static_cast<uint8_t>((p.b * p.a + 127) / 255), p.a};
        }
    }
}

Pixel Unpremultiply(Pixel p) {
    if (p.a == 0) return {};
    // Half the alpha is added for rounding, and the min keeps a channel larger than its alpha from
    // wrapping past 255. The round trip loses precision: 200 at alpha 128 is stored as 100 and
    // comes back as 199.
    auto channel = [&](uint8_t c) { return static_cast<uint8_t>(std::min(255, (c * 255 + p.a / 2) / p.a)); };
    return {channel(p.r), channel(p.g), channel(p.b), p.a};
}

}  // namespace

std::optional<Image> DecodePng(std::span<const uint8_t> bytes) {
    // The length is tested first because png_sig_cmp reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        Log::Error("PNG: not a PNG image");
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    png_infop info = png_create_info_struct(png);
    ReadCursor cursor{bytes};
    // Objects with destructors must be created above the setjmp; a jump back over one created
    // later would skip its destructor.
    Image image;
    std::vector<png_bytep> rows;
    // Returns 0 when first reached and nonzero when OnPngError jumps here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        Log::Error("PNG: corrupt image data");
        return std::nullopt;
    }
    png_set_read_fn(png, &cursor, ReadFromCursor);
    png_read_info(png, info);
    // These requests must precede png_read_update_info. Together they bring palette, grey, 16-bit
    // and alpha-less images to four bytes per pixel, the row size that Image provides; a missing
    // step would give rows of another layout.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Images without alpha get an opaque fourth byte; those that have alpha keep it.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.Resize(static_cast<int>(png_get_image_width(png, info)),
                 static_cast<int>(png_get_image_height(png, info)));
    rows.resize(image.Height());
    // Row pointers are taken after Resize, which may reallocate the pixels.
    for (int y = 0; y < image.Height(); ++y) rows[y] = reinterpret_cast<png_bytep>(image.Row(y));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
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
    std::vector<Pixel> row(image.Width());
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // SavePng recognises a failed encode by the empty vector.
        return {};
    }
    png_set_write_fn(png, &out, WriteToVector, nullptr);
    png_set_IHDR(png, info, image.Width(), image.Height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.Height(); ++y) {
        const Pixel* source = image.Row(y);
        // Converted into a scratch row, so the caller's image stays premultiplied.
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
    if (bytes.empty() || !file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        Log::Error("PNG: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
