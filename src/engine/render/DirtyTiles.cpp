/*
 * Compares two sets of tile keys and keeps the differing tiles as horizontal spans in pixels. The
 * constructor does all the comparing: it fills one flat list of spans, row after row, with an
 * index of where each row starts, and the queries only read it. Touches searches the rows an area
 * crosses, while Areas joins equal spans of neighbouring rows into rectangles, which Pixels then
 * sums.
 */
#include "engine/render/DirtyTiles.h"

#include <algorithm>

namespace engine {

DirtyTiles::DirtyTiles(int width, int height, const std::vector<uint64_t>& before,
                       const std::vector<uint64_t>& now)
    : width_(width), height_(height), rows_((height + kTileSize - 1) / kTileSize) {
    const int columns = (width + kTileSize - 1) / kTileSize;
    rowStart_.assign(static_cast<size_t>(rows_) + 1, 0);
    for (int row = 0; row < rows_; ++row) {
        rowStart_[row] = static_cast<int>(spans_.size());
        // Both vectors must hold a key for every tile, row by row, with partial tiles at the edges
        // counted.
        const uint64_t* a = before.data() + static_cast<size_t>(row) * columns;
        const uint64_t* b = now.data() + static_cast<size_t>(row) * columns;
        for (int column = 0; column < columns;) {
            if (a[column] == b[column]) {
                ++column;
                continue;
            }
            int end = column + 1;
            while (end < columns && a[end] != b[end]) ++end;
            // The last tile may be cut: at width 40, a dirty third tile gives {32, 40}, not {32,
            // 48}.
            spans_.push_back({column * kTileSize, std::min(width, end * kTileSize)});
            column = end;
        }
    }
    // The extra entry ends the last row, so rowStart_[row + 1] needs no special case.
    rowStart_[rows_] = static_cast<int>(spans_.size());
}

bool DirtyTiles::Touches(RectI area) const {
    area = area.Intersect({0, 0, width_, height_});
    if (area.Empty()) return false;
    for (int row = area.y / kTileSize; row <= (area.Bottom() - 1) / kTileSize; ++row) {
        const Span* span = FirstEndingAfter(row, area.x);
        if (span != spans_.data() + rowStart_[row + 1] && span->x0 < area.Right()) return true;
    }
    return false;
}

std::vector<RectI> DirtyTiles::Areas() const {
    std::vector<RectI> areas;
    std::vector<size_t> open;  // areas ending at the row above, by their span
    for (int row = 0; row < rows_; ++row) {
        const int top = row * kTileSize, bottom = std::min(height_, top + kTileSize);
        std::vector<size_t> next;
        for (int i = rowStart_[row]; i < rowStart_[row + 1]; ++i) {
            const Span span = spans_[i];
            // An area goes on only under a span with the same two edges; a wider or narrower one
            // starts a new rectangle.
            auto above = std::find_if(open.begin(), open.end(), [&](size_t a) {
                return areas[a].x == span.x0 && areas[a].Right() == span.x1;
            });
            if (above != open.end()) {
                areas[*above].h = bottom - areas[*above].y;
                next.push_back(*above);
            } else {
                areas.push_back({span.x0, top, span.x1 - span.x0, bottom - top});
                next.push_back(areas.size() - 1);
            }
        }
        open = std::move(next);
    }
    return areas;
}

uint64_t DirtyTiles::Pixels() const {
    uint64_t pixels = 0;
    for (const RectI& area : Areas()) pixels += static_cast<uint64_t>(area.w) * area.h;
    return pixels;
}

}  // namespace engine
