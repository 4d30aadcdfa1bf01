#pragma once
// The tiles of a picture to draw again: drawing limited to them touches only their pixels, and the
// rectangles they form are what a window has to show anew.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/Geometry2D.h"

namespace engine {

// What a frame changed in a picture: all of it, or the areas listed (none: nothing). Frames are
// numbered, so a reader that missed one knows it.
struct FrameChanges {
    uint64_t frame = 0;
    bool whole = true;
    std::vector<RectI> areas;
};

class DirtyTiles {
  public:
    static constexpr int kTileSize = 16;

    DirtyTiles() = default;
    // The tiles whose keys differ (see DrawList::TileKeys) of a width x height picture.
    DirtyTiles(int width, int height, const std::vector<uint64_t>& before, const std::vector<uint64_t>& now);

    bool Empty() const { return spans_.empty(); }
    // Some pixel of `area` lies in a dirty tile.
    bool Touches(RectI area) const;
    // Calls draw(x0, x1) for the parts of [x0, x1) on row y that lie in dirty tiles, left to right.
    template <class Draw>
    void ForSpans(int y, int x0, int x1, Draw&& draw) const {
        int row = y / kTileSize;
        if (y < 0 || row >= rows_) return;
        const Span* end = spans_.data() + rowStart_[row + 1];
        const Span* span = FirstEndingAfter(row, x0);
        for (; span != end && span->x0 < x1; ++span) draw(std::max(x0, span->x0), std::min(x1, span->x1));
    }
    // Calls draw(part) for the parts of `area` in dirty tiles: one per run of tiles on each tile row.
    template <class Draw>
    void ForAreas(RectI area, Draw&& draw) const {
        area = area.Intersect({0, 0, width_, height_});
        if (area.Empty()) return;
        for (int row = area.y / kTileSize; row <= (area.Bottom() - 1) / kTileSize; ++row) {
            const int top = std::max(area.y, row * kTileSize);
            const int bottom = std::min(area.Bottom(), (row + 1) * kTileSize);
            const Span* end = spans_.data() + rowStart_[row + 1];
            const Span* span = FirstEndingAfter(row, area.x);
            for (; span != end && span->x0 < area.Right(); ++span) {
                const int left = std::max(area.x, span->x0), right = std::min(area.Right(), span->x1);
                draw(RectI{left, top, right - left, bottom - top});
            }
        }
    }
    // The dirty pixels as rectangles: runs of tiles on a tile row, joined with the same run below.
    std::vector<RectI> Areas() const;
    uint64_t Pixels() const;

  private:
    struct Span {
        int x0, x1;
    };

    // Spans of a tile row are sorted and apart: the first one ending after x.
    const Span* FirstEndingAfter(int row, int x) const {
        return std::partition_point(spans_.data() + rowStart_[row], spans_.data() + rowStart_[row + 1],
                                    [x](const Span& s) { return s.x1 <= x; });
    }

    int width_ = 0, height_ = 0, rows_ = 0;
    std::vector<Span> spans_;    // in pixels, by tile row
    std::vector<int> rowStart_;  // spans of tile row r: [rowStart_[r], rowStart_[r + 1])
};

}  // namespace engine
