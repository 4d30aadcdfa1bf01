#include "engine/render/DrawList.h"

#include "engine/render/DirtyTiles.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"

namespace engine {

// Each step is a bijection of the hash for a given value: value lists differing in one place never share a
// key.
void CallKey::Mix(uint64_t value) {
    hash_ = (hash_ ^ value) * 0x9e3779b97f4a7c15u;
    hash_ ^= hash_ >> 32;
}

CallKey& CallKey::AddTexture(const Texture* texture) {
    Add(texture);
    if (texture) Add(texture->Version()).Add(texture->filter).Add(texture->wrap);
    return *this;
}

void DrawList::AddClear(int width, int height, Pixel color) {
    const RectI all{0, 0, width, height};
    if (all.Empty()) return;
    Add(all, all, CallKey().Add(all).Add(color).Value(), ClearCall{color});
}

void DrawList::Clear() {
    calls_.clear();
    complete_ = true;
}

std::vector<uint64_t> DrawList::TileKeys(int width, int height) const {
    constexpr int kTile = DirtyTiles::kTileSize;
    const int columns = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
    std::vector<uint64_t> keys(static_cast<size_t>(columns) * rows, 0);
    // A polynomial in the call keys (themselves well mixed): the order of the calls counts.
    constexpr uint64_t kStep = 0x9e3779b97f4a7c15u;
    for (const DrawCall& call : calls_) {
        const RectI area = call.bounds.Intersect({0, 0, width, height});
        if (area.Empty()) continue;
        for (int row = area.y / kTile; row <= (area.Bottom() - 1) / kTile; ++row) {
            uint64_t* line = keys.data() + static_cast<size_t>(row) * columns;
            for (int column = area.x / kTile; column <= (area.Right() - 1) / kTile; ++column)
                line[column] = line[column] * kStep + call.key;
        }
    }
    return keys;
}

uint64_t DrawList::Draw(Image& target, const DirtyTiles* tiles) const {
    Draw2D draw(target);
    draw.LimitTo(tiles);
    for (const DrawCall& call : calls_) {
        if (!tiles || tiles->Touches(call.bounds)) draw.Replay(call);
    }
    return draw.BlendedPixels();
}

}  // namespace engine
