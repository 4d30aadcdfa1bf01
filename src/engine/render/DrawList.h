#pragma once
// Draw calls kept instead of drawn: each with the pixels it may change and a key that two calls share
// only when they draw the same. A frame kept this way is drawn whole, or only in the tiles whose calls
// differ from the frame before (see DirtyTiles); every pixel of a tile depends on nothing but the calls
// that touch it, in order.
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/render/Geometry2D.h"
#include "engine/render/Image.h"

namespace engine {

class DirtyTiles;
class Font;
class Texture;
enum class BlendMode;

// Every pixel set to one colour.
struct ClearCall {
    Pixel color;
};
// A colour over the pixels a rectangle covers.
struct FillCall {
    RectF rect;
    Pixel color;
};
// A texture region stretched onto `rect` (transformed: `rect` is local, mapped by `map`).
struct RegionCall {
    const Texture* texture;
    RectI source;
    RectF rect;
    Affine2D map;
    bool transformed;
    Pixel tint;
    BlendMode blend;
};
// A texture region stretched and turned (Texture::Rotated), its top-left corner at (x, y).
struct TurnedCall {
    const Texture* texture;
    RectI source;
    int width, height, turn, turns;
    int x, y;
    Pixel tint;
    BlendMode blend;
};
struct PlacedGlyph {
    char32_t codepoint;
    int x, y;  // the glyph bitmap's top-left corner
};
struct GlyphsCall {
    const Font* font;
    float size;
    Pixel color;
    std::vector<PlacedGlyph> glyphs;
};
// Drawn by the code that kept it, limited to the tiles given (none: everywhere); returns the pixels
// it shaded.
struct CustomCall {
    std::function<uint64_t(const DirtyTiles* tiles)> draw;
};

struct DrawCall {
    RectI bounds;  // within the picture and the clip; no pixel outside it changes
    RectI clip;
    uint64_t key = 0;
    std::variant<ClearCall, FillCall, RegionCall, TurnedCall, GlyphsCall, CustomCall> what;
};

// Builds a call's key from the values that decide what it draws.
class CallKey {
  public:
    template <class T>
    CallKey& Add(const T& value) {
        if constexpr (std::is_pointer_v<T>) {
            Mix(reinterpret_cast<uintptr_t>(value));
        } else if constexpr (std::is_enum_v<T>) {
            Mix(static_cast<uint64_t>(value));
        } else if constexpr (std::is_same_v<T, float>) {
            Mix(Bits(value));
        } else if constexpr (std::is_same_v<T, RectI>) {
            Add(value.x).Add(value.y).Add(value.w).Add(value.h);
        } else if constexpr (std::is_same_v<T, RectF>) {
            Add(value.x).Add(value.y).Add(value.w).Add(value.h);
        } else if constexpr (std::is_same_v<T, Affine2D>) {
            Add(value.a).Add(value.b).Add(value.c).Add(value.d).Add(value.tx).Add(value.ty);
        } else if constexpr (std::is_same_v<T, Pixel>) {
            Mix(Bits(value));
        } else {
            static_assert(std::is_integral_v<T>, "a key takes numbers, pointers, rectangles and pixels");
            Mix(static_cast<uint64_t>(value));
        }
        return *this;
    }
    // A texture's picture: the object and its version.
    CallKey& AddTexture(const Texture* texture);
    uint64_t Value() const { return hash_; }

  private:
    template <class T>
    static uint32_t Bits(const T& value) {
        static_assert(sizeof(T) == sizeof(uint32_t));
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    void Mix(uint64_t value);

    uint64_t hash_ = 0x243f6a8885a308d3u;
};

class DrawList {
  public:
    template <class Call>
    void Add(RectI bounds, RectI clip, uint64_t key, Call&& what) {
        DrawCall& call = calls_.emplace_back();
        call.bounds = bounds;
        call.clip = clip;
        call.key = key;
        call.what.template emplace<std::decay_t<Call>>(std::forward<Call>(what));
    }
    // Every pixel of a width x height picture set to `color`.
    void AddClear(int width, int height, Pixel color);
    // A drawing that cannot be kept (it reads or writes more than the pixels it names): the frame has
    // to be drawn as it comes.
    void MarkIncomplete() { complete_ = false; }
    bool Complete() const { return complete_; }
    bool Empty() const { return calls_.empty(); }
    // A value no earlier call of this list had, for calls that are to count as changed every time.
    uint64_t UnrepeatableKey() { return ++unrepeatable_; }
    const std::vector<DrawCall>& Calls() const { return calls_; }
    void Clear();

    // One key per tile (DirtyTiles::kTileSize, row by row) of a width x height picture, from the calls
    // touching it in order: equal keys, equal pixels.
    std::vector<uint64_t> TileKeys(int width, int height) const;
    // Draws the calls into `target`, only within `tiles` unless that is null; returns the pixels
    // blended.
    uint64_t Draw(Image& target, const DirtyTiles* tiles) const;

  private:
    std::vector<DrawCall> calls_;
    bool complete_ = true;
    uint64_t unrepeatable_ = 0;  // kept by Clear
};

}  // namespace engine
