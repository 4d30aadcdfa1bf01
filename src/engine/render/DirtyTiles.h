#pragma once
// The tiles of a picture to draw again: drawing limited to them touches only their pixels, and the
// rectangles they form are what a window has to show anew.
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
        for (int i = rowStart_[row]; i < rowStart_[row + 1]; ++i) {
            int from = std::max(x0, spans_[i].x0), to = std::min(x1, spans_[i].x1);
            if (from < to) draw(from, to);
        }
    }
    // The dirty pixels as rectangles: runs of tiles on a tile row, joined with the same run below.
    std::vector<RectI> Areas() const;
    uint64_t Pixels() const;

  private:
    struct Span {
        int x0, x1;
    };

    int width_ = 0, height_ = 0, rows_ = 0;
    std::vector<Span> spans_;    // in pixels, by tile row
    std::vector<int> rowStart_;  // spans of tile row r: [rowStart_[r], rowStart_[r + 1])
};

}  // namespace engine
