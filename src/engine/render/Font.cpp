/*
 * Reads TrueType fonts through stb_truetype, turns glyphs into cached coverage bitmaps and breaks
 * text into lines. Glyph lookups and kerning go through Provider, which follows the fallback chain
 * to a font that has the character. LayoutText splits at newlines and WrapParagraph then measures
 * with the same glyphs that are drawn later, so layout already fills the cache. GetGlyph adds to
 * that cache although it is const, so threads that share a font must take turns.
 */
#include "engine/render/Font.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

// `info` points into the bytes of `data`, so those must stay alive and unchanged as long as it is
// used.
struct Font::Face {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    float EmScale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
};

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow: 0xE4 >> 4 is 14, so two more.
        int extra = byte < 0x80         ? 0
                    : (byte >> 5) == 6  ? 1
                    : (byte >> 4) == 14 ? 2
                    : (byte >> 3) == 30 ? 3
                                        : -1;
        // A stray continuation byte or a sequence cut off by the end of the text costs one byte
        // and yields one replacement character; decoding resumes at the next byte.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. E4 B8 AD starts as 4, then becomes
        // 0x138 and finally 0x4E2D.
        char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Defined here because destroying the owned Face needs its complete type.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Font: cannot open " + path);
        return nullptr;
    }
    std::vector<uint8_t> data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return FromMemory(std::move(data), faceIndex, std::filesystem::path(path).stem().string());
}

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> data, int faceIndex, std::string name) {
    auto face = std::make_unique<Face>();
    // Moved into place before stbtt_InitFont, which keeps a pointer to these bytes.
    face->data = std::move(data);
    // In a font collection faceIndex picks the font; a negative offset means that there is none
    // with that index.
    int offset = stbtt_GetFontOffsetForIndex(face->data.data(), faceIndex);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        Log::Error("Font: not a TrueType font: " + name);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->face_ = std::move(face);
    font->name_ = std::move(name);
    return font;
}

// A file in `folder` wins over the system's copy. If only one of the two fonts loads, it serves
// alone; if neither does, the result is null.
std::shared_ptr<Font> Font::LoadDefault(const std::string& folder) {
    auto pick = [&](const char* file, const char* systemPath) {
        std::filesystem::path local = std::filesystem::path(folder) / file;
        return !folder.empty() && std::filesystem::exists(local) ? local.string() : std::string(systemPath);
    };
    auto latin = Load(pick("DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    auto chinese = Load(pick("wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
    if (!latin) return chinese;
    latin->SetFallback(chinese);
    return latin;
}

// Index 0 is the font's missing-glyph entry.
bool Font::HasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint)) != 0;
}

// The chain must not loop back, or a character that no font in it has would keep this search
// running forever.
const Font* Font::Provider(char32_t codepoint) const {
    for (const Font* font = this; font; font = font->fallback_.get()) {
        if (font->HasGlyph(codepoint)) return font;
    }
    return this;  // draws this font's missing-glyph box
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, float size) const {
    const Font* font = Provider(codepoint);
    // Sizes are told apart in steps of 1/64 pixel, so 24 becomes 1536. The entry lives in the
    // providing font, so fonts with a common fallback share its bitmaps.
    auto key = std::make_pair(codepoint, static_cast<int>(std::lround(size * 64)));
    auto found = font->glyphs_.find(key);
    if (found != font->glyphs_.end()) return found->second;

    const stbtt_fontinfo& info = font->face_->info;
    float scale = font->face_->EmScale(size);
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    Glyph glyph;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    glyph.advance = advance * scale;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
    // A space has an empty box: it gets no bitmap but keeps its advance.
    glyph.width = std::max(0, x1 - x0);
    glyph.height = std::max(0, y1 - y0);
    glyph.offsetX = x0;
    glyph.offsetY = y0;
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
    if (!glyph.coverage.empty()) {
        stbtt_MakeGlyphBitmap(&info, glyph.coverage.data(), glyph.width, glyph.height, glyph.width, scale,
                              scale, index);
    }
    return font->glyphs_.emplace(key, std::move(glyph)).first->second;
}

float Font::Ascent(float size) const {
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
    return ascent * face_->EmScale(size);
}

// The font stores the descent as a negative number below the baseline; callers get it as a
// positive distance.
float Font::Descent(float size) const {
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
    return -descent * face_->EmScale(size);
}

float Font::LineHeight(float size) const {
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
    // Subtracting the negative descent adds it: 1900 - (-500) + 0 gives 2400 font units.
    return (ascent - descent + gap) * face_->EmScale(size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    const Font* font = Provider(left);
    // Kerning pairs exist only within one font, so a pair split between a font and its fallback
    // gets none.
    if (font != Provider(right)) return 0;
    return stbtt_GetCodepointKernAdvance(&font->face_->info, static_cast<int>(left),
                                         static_cast<int>(right)) *
           font->face_->EmScale(size);
}

float Font::MeasureWidth(std::u32string_view text, float size) const {
    float width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        width += GetGlyph(text[i], size).advance;
        if (i + 1 < text.size()) width += Kerning(text[i], text[i + 1], size);
    }
    return width;
}

namespace {

// Greedy wrap of one paragraph: break after the last space that fits, or before the glyph that
// overflows when the line has no space.
void WrapParagraph(const Font& font, std::u32string_view paragraph, float size, float maxWidth,
                   std::vector<TextLine>& lines) {
    // Each pass emits one line and removes at least one character, so the loop ends even if a
    // single glyph is wider than maxWidth.
    while (true) {
        float width = font.MeasureWidth(paragraph, size);
        if (maxWidth <= 0 || width <= maxWidth) {
            lines.push_back({std::u32string(paragraph), width});
            return;
        }
        size_t fit = 1;
        while (fit < paragraph.size() && font.MeasureWidth(paragraph.substr(0, fit + 1), size) <= maxWidth)
            ++fit;
        // Looks one character beyond the fit, so that a word which just fills the line stays
        // whole: with five fitting in "hello world", the space at index 5 is found and the line is
        // "hello".
        size_t space = paragraph.substr(0, fit + 1).find_last_of(U' ');
        // A space at index 0 is no break, as it would produce an empty line.
        size_t cut = (space != std::u32string_view::npos && space > 0) ? space : fit;
        std::u32string_view line = paragraph.substr(0, cut);
        lines.push_back({std::u32string(line), font.MeasureWidth(line, size)});
        paragraph.remove_prefix(cut);
        while (!paragraph.empty() && paragraph.front() == U' ') paragraph.remove_prefix(1);
        // Trailing spaces alone don't start another line.
        if (paragraph.empty()) return;
    }
}

}  // namespace

std::vector<TextLine> LayoutText(const Font& font, std::u32string_view text, float size, float maxWidth) {
    std::vector<TextLine> lines;
    size_t start = 0;
    // With <= the empty text after a final newline counts too: "a\n" gives two lines, and an empty
    // text gives one.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        WrapParagraph(font, text.substr(start, end - start), size, maxWidth, lines);
        start = end + 1;
    }
    return lines;
}

}  // namespace engine
