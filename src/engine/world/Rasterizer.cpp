/*
 * Draws textured triangles and quads into a render target. DrawMesh and DrawQuad bring corners to
 * clip space; a quad is first offered to TryBlit as a plain 2D copy and otherwise split into two
 * triangles. Triangles are clipped at the near plane, projected by ToScreen and walked row by row
 * in RasterTriangle, which passes runs of pixels to the shader. With a draw list present,
 * RasterTriangle stores the triangle instead, and the stored call later repeats it through a
 * rasterizer without a list. Depth written by earlier triangles decides which of the shortcuts
 * remain open.
 */
#include "engine/world/Rasterizer.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/world/Geometry3D.h"
#include "engine/world/Material.h"

namespace engine {

namespace {

constexpr int kAttributes = 4;  // 1/w, u/w, v/w, depth

// A directed triangle side. At is a cross product, positive on the inner side once RasterTriangle
// has made the area positive.
struct Edge {
    float ax, ay, dx, dy;
    bool includesTies;  // top and left edges own the pixels exactly on them
    float At(float x, float y) const { return dx * (y - ay) - dy * (x - ax); }
    bool Inside(float x, float y) const {
        float e = At(x, y);
        return e > 0 || (e == 0 && includesTies);
    }
};

Edge MakeEdge(float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    // Two triangles sharing a side walk it in opposite directions, so exactly one of them owns the
    // pixels on it: (0,0) to (4,0) has dy 0 and dx 4 and owns its ties, the reverse does not.
    // Without this, blended neighbours would show a doubled or missing line.
    return {ax, ay, dx, dy, dy < 0 || (dy == 0 && dx > 0)};
}

bool Near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

bool NearInteger(float v) {
    return Near(v, std::round(v), 1e-3f);
}

}  // namespace

Rasterizer::Rasterizer(RenderTarget& target, DrawList* recording)
    : target_(target),
      recording_(recording),
      blitter_(recording ? Draw2D(target.Pixels(), *recording) : Draw2D(target.Pixels())) {}

// Fills the shader state and tells whether drawing can have an effect. Zero alpha rules a draw out
// except for additive shaders, so those go on.
bool Rasterizer::Prepare(const Material& material, Color tint, ShaderState& state) const {
    const Shader* shader = material.shader();
    if (!shader) {
        Log::Warning("Renderer: no shader named " + material.shaderName());
        return false;
    }
    shader->Prepare(material, tint, state);
    return state.tint.a > 0 || shader->Blit() == BlitMode::Additive;
}

void Rasterizer::DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material, Color tint) {
    ShaderState state;
    // Every vertex needs its own texture coordinate, as the loop below reads both lists with one
    // index; a mesh that doesn't match draws nothing.
    if (mesh.uv.size() != mesh.vertices.size() || !Prepare(material, tint, state)) return;
    const Shader& shader = *material.shader();
    Mat4 mvp = viewProjection_ * model;
    std::vector<Vertex> clip(mesh.vertices.size());
    for (size_t i = 0; i < clip.size(); ++i) {
        Vec4 p = MultiplyHomogeneous(mvp, mesh.vertices[i]);
        clip[i] = {p.x, p.y, p.z, p.w, mesh.uv[i].x, mesh.uv[i].y};
    }
    // Relies on the corner order bottom-left, bottom-right, top-right, top-left, which TryBlit
    // reads by position. Exact keeps a turned mesh from being snapped to a step angle.
    if (mesh.IsQuad()) {
        DrawClipQuad({clip[0], clip[1], clip[2], clip[3]}, shader, state, QuadFit::Exact);
        return;
    }
    // One or two leftover indices at the end are ignored.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        DrawClipTriangle(clip[mesh.triangles[t]], clip[mesh.triangles[t + 1]], clip[mesh.triangles[t + 2]],
                         shader, state);
    }
}

void Rasterizer::DrawQuad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                          const Material& material, Color tint, QuadFit fit) {
    ShaderState state;
    if (!Prepare(material, tint, state)) return;
    std::array<Vertex, 4> clip;
    for (int i = 0; i < 4; ++i) {
        // The corners are already in world space, so no model matrix is applied.
        Vec4 p = MultiplyHomogeneous(viewProjection_, corners[i]);
        clip[i] = {p.x, p.y, p.z, p.w, uvs[i].x, uvs[i].y};
    }
    DrawClipQuad(clip, *material.shader(), state, fit);
}

void Rasterizer::DrawClipQuad(const std::array<Vertex, 4>& quad, const Shader& shader,
                              const ShaderState& state, QuadFit fit) {
    if (TryBlit(quad, shader, state, fit)) return;
    // Both halves share the diagonal from corner 0 to corner 2 and walk it in opposite directions,
    // so the tie rule gives each pixel on it to one half.
    DrawClipTriangle(quad[0], quad[2], quad[1], shader, state);
    DrawClipTriangle(quad[0], quad[3], quad[2], shader, state);
}

// A flat quad facing the screen with whole-pixel, unmirrored texture coordinates, nothing nearer
// already drawn and a blit-capable shader is a 2D copy: stretched when it is axis-aligned, and, when
// the caller allows it, stretched and turned to the nearest of kTurnSteps angles otherwise.
bool Rasterizer::TryBlit(const std::array<Vertex, 4>& quad, const Shader& shader, const ShaderState& state,
                         QuadFit fit) {
    const Texture* texture = state.textures[0];
    if (shader.Blit() == BlitMode::None || shader.DepthWrite() || !texture || texture->Width() == 0)
        return false;
    std::array<Vertex, 4> s;
    for (int i = 0; i < 4; ++i) {
        // Equal w at all corners means no perspective across the quad, so the texture maps
        // linearly as a 2D copy does. A w of zero or less can't be projected by ToScreen.
        if (quad[i].w <= 0 || !Near(quad[i].w, quad[0].w, 1e-5f * quad[0].w)) return false;
        s[i] = ToScreen(quad[i]);
        if (s[i].z < 0 || s[i].z > 1 || !Near(s[i].z, s[0].z, 1e-6f)) return false;
    }
    bool uvAligned = quad[0].u == quad[3].u && quad[1].u == quad[2].u && quad[0].v == quad[1].v &&
                     quad[3].v == quad[2].v && quad[0].u < quad[1].u && quad[0].v < quad[3].v;
    // The copy has no depth test per pixel, so the quad must be nearer than everything recorded in
    // nearestDepthWritten_.
    if (!uvAligned || s[0].z >= nearestDepthWritten_) return false;
    float x0 = quad[0].u * texture->Width(), x1 = quad[1].u * texture->Width();
    // Texture v runs up while rows run down, hence the flip: with a height of 64, v from 0 to 0.25
    // gives rows 48 to 64, the bottom quarter.
    float y0 = (1 - quad[3].v) * texture->Height(), y1 = (1 - quad[0].v) * texture->Height();
    if (!NearInteger(x0) || !NearInteger(x1) || !NearInteger(y0) || !NearInteger(y1)) return false;
    RectI source{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                 static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
    BlendMode blend = shader.Blit() == BlitMode::Additive ? BlendMode::Additive : BlendMode::Alpha;

    const Vertex &bl = s[0], &br = s[1], &tr = s[2], &tl = s[3];
    // Screen y grows downwards, so an upright quad has its top-left corner at the smaller y.
    bool aligned = Near(bl.x, tl.x, 1e-3f) && Near(br.x, tr.x, 1e-3f) && Near(bl.y, br.y, 1e-3f) &&
                   Near(tl.y, tr.y, 1e-3f) && bl.x < br.x && tl.y < bl.y;
    if (aligned) {
        blitter_.DrawImage(*texture, source, RectF{tl.x, tl.y, br.x - tl.x, br.y - tl.y}, state.tint, blend);
        return true;
    }
    if (fit != QuadFit::TurnInSteps) return false;
    Vec2 along{br.x - bl.x, br.y - bl.y}, up{tl.x - bl.x, tl.y - bl.y};
    float width = along.Length(), height = up.Length();
    // The dot product is measured against both lengths, so the test is on the angle (a cosine of
    // at most 0.001) whatever the size.
    bool rectangle = std::fabs(along.x * up.x + along.y * up.y) <= 1e-3f * width * height;
    bool unmirrored = along.x * up.y - along.y * up.x < 0;  // up is the edge turned a quarter anticlockwise
    // The top side must match the bottom one too, since `along` and `up` describe only three of
    // the four corners.
    if (!rectangle || !unmirrored || !Near(tr.x - tl.x, along.x, 1e-2f) || !Near(tr.y - tl.y, along.y, 1e-2f))
        return false;
    int w = static_cast<int>(std::lround(width)), h = static_cast<int>(std::lround(height));
    // A quad that rounds to no pixels counts as handled; returning false would send it on to the
    // triangle path.
    if (w <= 0 || h <= 0) return true;
    int turn = static_cast<int>(std::lround(std::atan2(along.y, along.x) / (2 * kPi) * kTurnSteps));
    // The remainder of a negative number is negative in C++, so it is shifted up: a bottom edge
    // pointing straight up the screen gives -0.25 * kTurnSteps, which becomes 0.75 * kTurnSteps.
    turn = ((turn % kTurnSteps) + kTurnSteps) % kTurnSteps;
    float cx = (bl.x + tr.x) * 0.5f, cy = (bl.y + tr.y) * 0.5f;
    blitter_.DrawTurned(*texture, source, w, h, turn, kTurnSteps, cx, cy, state.tint, blend);
    return true;
}

// Changes what a Vertex holds: x and y become pixels, w becomes 1/w, and u and v are divided by w.
// Those quotients vary linearly over the screen, which plain u and v don't under perspective. Clip
// y of +w lands on row 0.
Rasterizer::Vertex Rasterizer::ToScreen(const Vertex& clip) const {
    float iw = 1.0f / clip.w;
    return {(clip.x * iw + 1) * 0.5f * target_.Width(),
            (1 - clip.y * iw) * 0.5f * target_.Height(),
            clip.z * iw,
            iw,
            clip.u * iw,
            clip.v * iw};
}

void Rasterizer::DrawClipTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Shader& shader,
                                  const ShaderState& state) {
    // Clip against the near plane (z >= 0), then fan out what is left.
    Vertex in[3] = {a, b, c}, out[4];
    // Cutting a triangle with one plane leaves at most four corners, which is the size of `out`; a
    // triangle wholly behind the plane leaves none.
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const Vertex& p = in[i];
        const Vertex& q = in[(i + 1) % 3];
        if (p.z >= 0) out[count++] = p;
        if ((p.z >= 0) != (q.z >= 0)) {
            // The share of the way from p to q where z reaches 0: for z of 1 and -3 it is 0.25.
            // The new corner gets exactly 0, so rounding can't put it back behind the plane.
            // Mixing happens before the divide by w, while all values are still linear.
            float t = p.z / (p.z - q.z);
            auto mix = [t](float x, float y) { return x + (y - x) * t; };
            out[count++] = {mix(p.x, q.x), mix(p.y, q.y), 0, mix(p.w, q.w), mix(p.u, q.u), mix(p.v, q.v)};
        }
    }
    for (int i = 1; i + 1 < count; ++i) {
        Vertex screen[3] = {ToScreen(out[0]), ToScreen(out[i]), ToScreen(out[i + 1])};
        RasterTriangle(screen, shader, state);
    }
}

void Rasterizer::RasterTriangle(const Vertex* s, const Shader& shader, const ShaderState& state) {
    Vertex p0 = s[0], p1 = s[1], p2 = s[2];
    // Twice the signed area. Zero means a line or a point, and a non-finite value comes from
    // corners that could not be projected, such as with a w of zero.
    float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    if (area == 0 || !std::isfinite(area)) return;
    // Both windings are drawn: a negative one is turned round so that the inside is positive for
    // all three edges. Only the copies are swapped, and `s` keeps its order for recording.
    if (area < 0) std::swap(p1, p2), area = -area;

    // Screen-linear attributes as planes: value = c + dx * x + dy * y.
    float plane[kAttributes * 3];
    float values[3][kAttributes] = {
        {p0.w, p0.u, p0.v, p0.z}, {p1.w, p1.u, p1.v, p1.z}, {p2.w, p2.u, p2.v, p2.z}};
    float dx1 = p1.x - p0.x, dy1 = p1.y - p0.y, dx2 = p2.x - p0.x, dy2 = p2.y - p0.y;
    for (int k = 0; k < kAttributes; ++k) {
        float f1 = values[1][k] - values[0][k], f2 = values[2][k] - values[0][k];
        // Solves for the slopes from the two sides leaving p0. With corners (0,0), (4,0), (0,4)
        // and values 0, 1, 0 the area is 16, ddx is 4/16 = 0.25 and ddy is 0.
        float ddx = (f1 * dy2 - f2 * dy1) / area, ddy = (f2 * dx1 - f1 * dx2) / area;
        plane[k * 3] = values[0][k] - ddx * p0.x - ddy * p0.y;
        plane[k * 3 + 1] = ddx;
        plane[k * 3 + 2] = ddy;
    }

    // Nothing to test or write per pixel: the triangle lies within the depth range and no depth
    // has been written (or will be) in this target.
    auto inRange = [](float z) { return z >= 0 && z <= 1; };
    // Testing the corners is enough, because depth is linear over the screen and can't leave the
    // range between them.
    bool depthFree = inRange(p0.z) && inRange(p1.z) && inRange(p2.z) && !shader.DepthWrite() &&
                     !(target_.HasDepth() && target_.DepthWritten());
    Edge edges[3] = {MakeEdge(p0.x, p0.y, p1.x, p1.y), MakeEdge(p1.x, p1.y, p2.x, p2.y),
                     MakeEdge(p2.x, p2.y, p0.x, p0.y)};
    // The box is cut to the target; the upper limits are exclusive and may fall below the lower
    // ones when the triangle lies outside, in which case the loops do nothing.
    int minX = std::max(0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
    int maxX = std::min(target_.Width(), static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))) + 1);
    int minY = std::max(0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
    int maxY = std::min(target_.Height(), static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))) + 1);
    if (recording_) {
        RecordTriangle(s, {minX, minY, maxX - minX, maxY - minY}, shader, state);
        return;
    }
    for (int y = minY; y < maxY; ++y) {
        float yc = y + 0.5f;
        int lo = minX, hi = maxX;
        // Narrow the row to where every edge is non-negative; the triangle is convex, so it is one run.
        for (const Edge& e : edges) {
            // Writes the edge function for this row as a * x + c, which crosses zero at -c / a.
            float a = -e.dy, c = e.dx * (yc - e.ay) + e.dy * e.ax;
            // Takes one pixel extra on each side against rounding, and the exact test below trims
            // it. For a crossing at 3.2, ceil(2.7) - 1 gives 2; the centre 2.5 fails, so the run
            // starts at pixel 3. A horizontal edge has a = 0 and narrows nothing here.
            if (a > 0) lo = std::max(lo, static_cast<int>(std::ceil(-c / a - 0.5f)) - 1);
            if (a < 0) hi = std::min(hi, static_cast<int>(std::floor(-c / a - 0.5f)) + 2);
        }
        auto inside = [&](int x) {
            float xc = x + 0.5f;
            return edges[0].Inside(xc, yc) && edges[1].Inside(xc, yc) && edges[2].Inside(xc, yc);
        };
        lo = std::max(lo, minX), hi = std::min(hi, maxX);
        while (lo < hi && !inside(lo)) ++lo;
        while (hi > lo && !inside(hi - 1)) --hi;
        if (lo < hi) ShadeRow(y, lo, hi, plane, depthFree, shader, state);
    }
}

// Kept with what it is drawn from; drawn again through a rasterizer of its own. Depth written in the
// frame would tie its pixels to other calls', so such a frame is drawn as it comes.
void Rasterizer::RecordTriangle(const Vertex* screen, RectI bounds, const Shader& shader,
                                const ShaderState& state) {
    if (shader.DepthWrite() || (target_.HasDepth() && target_.DepthWritten())) {
        recording_->MarkIncomplete();
        return;
    }
    // A triangle outside the target ends up empty and is not recorded.
    bounds = bounds.Intersect({0, 0, target_.Width(), target_.Height()});
    if (bounds.Empty()) return;
    // The key gathers what the pixels depend on: corners, shader, material, tint, textures and
    // parameters. A new input to shading must be added as well, or two calls that look different
    // would share a key.
    CallKey key;
    for (int i = 0; i < 3; ++i) {
        const Vertex& v = screen[i];
        key.Add(v.x).Add(v.y).Add(v.z).Add(v.w).Add(v.u).Add(v.v);
    }
    key.Add(&shader).Add(state.material).Add(state.tint);
    for (const Texture* texture : state.textures) key.AddTexture(texture);
    for (float param : state.params) key.Add(param);
    // A program that reads more than its state may draw differently each time.
    if (!shader.ShadesFromStateAlone()) key.Add(recording_->UnrepeatableKey());
    // `screen` points into the caller's local array, which is gone when the call runs, so corners
    // and state are copied. The target and the shader are held by pointer and must still exist
    // then.
    std::array<Vertex, 3> corners{screen[0], screen[1], screen[2]};
    RenderTarget* target = &target_;
    const Shader* program = &shader;
    recording_->Add(bounds, {0, 0, target_.Width(), target_.Height()}, key.Value(),
                    CustomCall{[=](const DirtyTiles* tiles) {
                        // This rasterizer has no draw list, so RasterTriangle draws instead of
                        // recording again. It needs no view matrix, as the corners are already in
                        // pixels.
                        Rasterizer raster(*target);
                        raster.LimitTo(tiles);
                        raster.RasterTriangle(corners.data(), *program, state);
                        return raster.ShadedPixels();
                    }});
}

void Rasterizer::ShadeRow(int y, int x0, int x1, const float* plane, bool depthFree, const Shader& shader,
                          const ShaderState& state) {
    blitter_.ForSpans(y, x0, x1,
                      [&](int from, int to) { ShadeRun(y, from, to, plane, depthFree, shader, state); });
}

// Shades pixels x0 up to but not including x1 of one row. Texture coordinates come back by
// dividing u/w by 1/w: 0.25 and 0.5 give u = 0.5.
void Rasterizer::ShadeRun(int y, int x0, int x1, const float* plane, bool depthFree, const Shader& shader,
                          const ShaderState& state) {
    float yc = y + 0.5f;
    auto at = [&](int k, float x) { return plane[k * 3] + plane[k * 3 + 1] * x + plane[k * 3 + 2] * yc; };
    Pixel* row = target_.Pixels().Row(y);
    float* depth = target_.HasDepth() ? target_.DepthRow(y) : nullptr;
    // Both buffers are indexed by the pixel's x, so they are as wide as the target and keep their
    // storage from row to row.
    us_.resize(target_.Width()), vs_.resize(target_.Width());
    // Under an orthographic view 1/w is the same everywhere: no divide per pixel.
    bool affine = plane[1] == 0 && plane[2] == 0;
    float constantW = affine ? 1.0f / plane[0] : 0;
    if (depthFree) {
        for (int x = x0; x < x1; ++x) {
            float xc = x + 0.5f, w = affine ? constantW : 1.0f / at(0, xc);
            us_[x] = at(1, xc) * w;
            vs_[x] = at(2, xc) * w;
        }
        shader.ShadeSpan(state, us_.data() + x0, vs_.data() + x0, row + x0, x1 - x0);
        shaded_ += x1 - x0;
        return;
    }
    // Start of the open run of visible pixels, or -1 for none. A hidden pixel closes the run: from
    // 10 to 20 with 14 hidden, the shader gets 10 to 13 and 15 to 19, and shaded_ grows by 9.
    int runStart = -1;
    auto flush = [&](int end) {
        if (runStart < 0) return;
        shader.ShadeSpan(state, us_.data() + runStart, vs_.data() + runStart, row + runStart, end - runStart);
        shaded_ += end - runStart;
        runStart = -1;
    };
    for (int x = x0; x < x1; ++x) {
        float xc = x + 0.5f;
        float z = at(3, xc);
        // The range test also cuts at the far plane, which the clipping step leaves alone. At
        // equal depth the pixel already there wins.
        bool visible = z >= 0 && z <= 1 && (!depth || z < depth[x]);
        if (!visible) {
            flush(x);
            continue;
        }
        float w = affine ? constantW : 1.0f / at(0, xc);
        us_[x] = at(1, xc) * w;
        vs_[x] = at(2, xc) * w;
        if (depth && shader.DepthWrite()) {
            depth[x] = z;
            // Kept for TryBlit, which may only copy a quad lying in front of this depth.
            nearestDepthWritten_ = std::min(nearestDepthWritten_, z);
        }
        if (runStart < 0) runStart = x;
    }
    // From here on, triangles drawn to this target test depth per pixel, and recording gives up on
    // them.
    if (depth && shader.DepthWrite()) target_.MarkDepthWritten();
    // Closes a run that reaches the end of the row; without it those last pixels would never be
    // shaded.
    flush(x1);
}

}  // namespace engine
