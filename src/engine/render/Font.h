#pragma once
// TrueType fonts (stb_truetype): glyph coverage bitmaps cached per size, metrics, and a fallback
// chain so Latin and Chinese text share one font object.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::u32string DecodeUtf8(std::string_view text);

class Font {
  public:
    struct Glyph {
        int width = 0, height = 0;
        int offsetX = 0, offsetY = 0;  // bitmap origin relative to the pen on the baseline (y down)
        float advance = 0;
        std::vector<uint8_t> coverage;  // width * height bytes
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // A .ttf file or face `faceIndex` of a .ttc collection; nullptr (logged) when unreadable.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> data, int faceIndex = 0,
                                            std::string name = {});
    // DejaVu Sans with WenQuanYi Micro Hei behind it, from `folder` when given, else the system fonts.
    static std::shared_ptr<Font> LoadDefault(const std::string& folder = {});

    const std::string& Name() const { return name_; }
    // Code points this font lacks are drawn with the fallback (and its fallbacks).
    void SetFallback(std::shared_ptr<Font> fallback) { fallback_ = std::move(fallback); }
    bool HasGlyph(char32_t codepoint) const;

    // Sizes are the em size in pixels.
    const Glyph& GetGlyph(char32_t codepoint, float size) const;
    float Ascent(float size) const;
    float Descent(float size) const;  // positive, below the baseline
    float LineHeight(float size) const;
    float Kerning(char32_t left, char32_t right, float size) const;
    float MeasureWidth(std::u32string_view text, float size) const;

  private:
    Font() = default;
    const Font* Provider(char32_t codepoint) const;

    struct Face;
    std::unique_ptr<Face> face_;
    std::string name_;
    std::shared_ptr<Font> fallback_;
    mutable std::map<std::pair<char32_t, int>, Glyph> glyphs_;  // keyed by code point and size * 64
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextLine {
    std::u32string text;
    float width = 0;
};

// Splits at line breaks and, when maxWidth > 0, wraps at spaces (or anywhere for text without
// spaces, such as Chinese).
std::vector<TextLine> LayoutText(const Font& font, std::u32string_view text, float size, float maxWidth);

}  // namespace engine
