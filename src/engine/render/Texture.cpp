/*
 * Answers colour lookups for a picture and prepares stretched, turned or single-colour versions of
 * its regions. Sample and SampleSpan read the image directly, while Scaled, Rotated and
 * UniformColour are const yet fill caches on a miss. Those caches go by the version number that
 * the non-const Pixels() raises, so a change made without a fresh Pixels() call leaves old copies
 * in use. Render targets add a depth buffer sized with the picture.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <cmath>
#include <limits>

#include "engine/Simd.h"
#include "engine/render/Blend.h"
#include "engine/render/Png.h"

namespace engine {

namespace {

// Brings an index into 0..size-1; size must be above zero. The % operator keeps the sign, so
// Repeat adds size back: -1 with size 4 ends as 3, where Clamp gives 0.
int WrapIndex(int i, int size, WrapMode wrap) {
    if (wrap == WrapMode::Repeat) {
        i %= size;
        return i < 0 ? i + size : i;
    }
    return std::clamp(i, 0, size - 1);
}

// Enough copies for every slice and sprite of a screen drawn from one atlas, within a pixel budget so
// full-screen stretches do not pile up.
constexpr size_t kScaledCopiesKept = 64;
// 4,194,304 pixels: two 1920x1080 copies (4,147,200) fit, a third pushes an older one out.
constexpr size_t kScaledPixelsKept = size_t{4} << 20;

// Source sample positions of one axis for a stretch: index pairs and a weight in 0..256.
struct AxisSamples {
    std::vector<int> first, second;
    std::vector<unsigned> weight;
};

AxisSamples SampleAxis(int start, int length, int count, bool bilinear) {
    AxisSamples s;
    s.first.resize(count), s.second.resize(count), s.weight.resize(count);
    float step = static_cast<float>(length) / count;
    int last = start + length - 1;
    for (int i = 0; i < count; ++i) {
        // Maps pixel centres to pixel centres, hence the two halves. Stretching 2 pixels to 4
        // gives step 0.5 and f = -0.25, 0.25, 0.75, 1.25; the second output pixel then mixes
        // pixels 0 and 1 with weight 64.
        float f = start + (i + 0.5f) * step - 0.5f;
        float base = bilinear ? std::floor(f) : std::floor(f + 0.5f);
        // Clamped to the region, not the image, so neighbouring sprites of an atlas do not bleed
        // in. For f = -0.25 both indices become 0 and the weight no longer matters.
        s.first[i] = std::clamp(static_cast<int>(base), start, last);
        s.second[i] = bilinear ? std::clamp(static_cast<int>(base) + 1, start, last) : s.first[i];
        s.weight[i] = bilinear ? static_cast<unsigned>((f - base) * 256.0f) : 0;
    }
    return s;
}

Image Stretch(const Image& pixels, RectI source, int width, int height, bool bilinear) {
    AxisSamples xs = SampleAxis(source.x, source.w, width, bilinear);
    AxisSamples ys = SampleAxis(source.y, source.h, height, bilinear);
    Image out(width, height);
    for (int j = 0; j < height; ++j) {
        // Blends across two rows, then down; with point filtering the index pairs agree and the
        // weights are 0, so pixels are just copied.
        const Pixel* upper = pixels.Row(ys.first[j]);
        const Pixel* lower = pixels.Row(ys.second[j]);
        Pixel* row = out.Row(j);
        for (int i = 0; i < width; ++i) {
            Pixel top = blend::Lerp(upper[xs.first[i]], upper[xs.second[i]], xs.weight[i]);
            Pixel bottom = blend::Lerp(lower[xs.first[i]], lower[xs.second[i]], xs.weight[i]);
            row[i] = blend::Lerp(top, bottom, ys.weight[j]);
        }
    }
    return out;
}

constexpr size_t kRotatedCopiesKept = 4096;

// Bilinear sample at pixel coordinates of `image`, where taps outside `area` are transparent.
Pixel SampleInside(const Image& image, RectI area, float x, float y) {
    float bx = std::floor(x), by = std::floor(y);
    int x0 = static_cast<int>(bx), y0 = static_cast<int>(by);
    unsigned tx = static_cast<unsigned>((x - bx) * 256), ty = static_cast<unsigned>((y - by) * 256);
    // A tap beyond `area` is clear even where the image has pixels, which fades the edges and
    // keeps atlas neighbours out.
    auto tap = [&](int px, int py) {
        bool inside = px >= area.x && px < area.Right() && py >= area.y && py < area.Bottom();
        return inside ? image.At(px, py) : Pixel{};
    };
    return blend::Lerp(blend::Lerp(tap(x0, y0), tap(x0 + 1, y0), tx),
                       blend::Lerp(tap(x0, y0 + 1), tap(x0 + 1, y0 + 1), tx), ty);
}

Image RotateStretch(const Image& pixels, RectI source, int width, int height, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    float halfW = width * 0.5f, halfH = height * 0.5f;
    // The box around the turned rectangle plus two pixels, leaving room for the soft edge: 100 x
    // 50 at angle 0 gives 102 x 52.
    int outW = static_cast<int>(std::ceil(std::fabs(width * c) + std::fabs(height * s))) + 2;
    int outH = static_cast<int>(std::ceil(std::fabs(width * s) + std::fabs(height * c))) + 2;
    float scaleX = static_cast<float>(source.w) / width, scaleY = static_cast<float>(source.h) / height;
    Image out(outW, outH);
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            // Goes from output to source, turning each pixel centre back around the middle, so the
            // turned picture gets no holes.
            float dx = x + 0.5f - outW * 0.5f, dy = y + 0.5f - outH * 0.5f;
            float lx = dx * c + dy * s + halfW, ly = -dx * s + dy * c + halfH;  // into the unturned rectangle
            if (lx < -1 || ly < -1 || lx > width + 1 || ly > height + 1) continue;
            out.At(x, y) =
                SampleInside(pixels, source, source.x + lx * scaleX - 0.5f, source.y + ly * scaleY - 0.5f);
        }
    }
    return out;
}

}  // namespace

// Trims clear pixels from both ends of each row, then finds the first opaque run in the rest. A
// row of clear, alpha 128, 255, 255, 64, clear gives visible {1, 5} and opaque {2, 4}; a wholly
// clear row gives two empty runs.
ScaledPicture::ScaledPicture(Image picture) : image(std::move(picture)) {
    const int width = image.Width();
    visible.resize(static_cast<size_t>(image.Height()));
    opaque.resize(visible.size());
    for (int y = 0; y < image.Height(); ++y) {
        const Pixel* row = image.Row(y);
        int from = 0, to = width;
        while (from < width && row[from] == Pixel{}) ++from;
        while (to > from && row[to - 1] == Pixel{}) --to;
        visible[y] = {from, to};
        int solid = from;
        while (solid < to && row[solid].a != 255) ++solid;
        int end = solid;
        while (end < to && row[end].a == 255) ++end;
        opaque[y] = {solid, end};
    }
}

size_t Texture::RotatedKeyHash::operator()(const RotatedKey& key) const {
    uint64_t hash = 0;
    // Multiplying after each value makes the order count, so swapped width and height normally
    // hash apart.
    for (int value : key) hash = (hash ^ static_cast<uint32_t>(value)) * 0x100000001b3u;
    return static_cast<size_t>(hash ^ (hash >> 29));
}

// The angle is a whole-number fraction so that keys compare exactly: turn 1 of 4 is a quarter
// circle, and `turns` must not be 0. The filter is not in the key because RotateStretch is always
// bilinear. A returned reference survives later insertions but not the clearing below.
const ScaledPicture& Texture::Rotated(RectI source, int width, int height, int turn, int turns) const {
    if (rotatedVersion_ != version_ || rotated_.size() >= kRotatedCopiesKept) {
        rotated_.clear();
        rotatedVersion_ = version_;
    }
    RotatedKey key{source.x, source.y, source.w, source.h, width, height, turn, turns};
    auto found = rotated_.find(key);
    if (found != rotated_.end()) return found->second;
    float radians = 2 * kPi * turn / turns;
    return rotated_.emplace(key, RotateStretch(image_, source, width, height, radians)).first->second;
}

std::optional<Pixel> Texture::UniformColour(RectI source) const {
    constexpr int kLargestChecked = 4096;
    constexpr size_t kAreasKept = 64;
    // The result nullopt can mean "too large to check" as well as "not uniform"; 64 x 64 is still
    // checked.
    if (source.Empty() || source.w * source.h > kLargestChecked) return std::nullopt;
    if (uniformVersion_ != version_ || uniform_.size() >= kAreasKept) {
        uniform_.clear();
        uniformVersion_ = version_;
    }
    for (const UniformArea& area : uniform_)
        if (area.source == source) return area.colour;
    std::optional<Pixel> colour = image_.At(source.x, source.y);
    // The break leaves only the inner loop; the test of `colour` ends the outer one.
    for (int y = source.y; y < source.Bottom() && colour; ++y)
        for (int x = source.x; x < source.Right(); ++x)
            if (!(image_.At(x, y) == *colour)) {
                colour.reset();
                break;
            }
    // A failed check is stored too, so a mixed region is not scanned again while its entry lasts.
    uniform_.push_back({source, colour});
    return colour;
}

// The reference points into a vector, so use it before the next Scaled call on this texture, which
// may erase or move copies. `filter` is compared because setting it does not change the version.
const ScaledPicture& Texture::Scaled(RectI source, int width, int height) const {
    ++useClock_;
    for (ScaledCopy& copy : scaled_) {
        if (copy.source == source && copy.width == width && copy.height == height && copy.filter == filter &&
            copy.version == version_) {
            copy.lastUse = useClock_;
            return copy.picture;
        }
    }
    std::erase_if(scaled_, [this](const ScaledCopy& copy) { return copy.version != version_; });
    const size_t needed = static_cast<size_t>(width) * height;
    size_t kept = 0;
    for (const ScaledCopy& copy : scaled_) kept += static_cast<size_t>(copy.width) * copy.height;
    // Drops the least recently used copies until both limits leave room. A copy larger than the
    // whole budget empties the list and is still kept, alone.
    while (!scaled_.empty() && (scaled_.size() >= kScaledCopiesKept || kept + needed > kScaledPixelsKept)) {
        auto oldest = std::min_element(scaled_.begin(), scaled_.end(),
                                       [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
        kept -= static_cast<size_t>(oldest->width) * oldest->height;
        scaled_.erase(oldest);
    }
    ScaledPicture picture(Stretch(image_, source, width, height, filter == FilterMode::Bilinear));
    scaled_.push_back({source, width, height, filter, version_, useClock_, std::move(picture)});
    return scaled_.back().picture;
}

// One counter serves all textures and its first number is 1, so the 0 that uniformVersion_ and
// rotatedVersion_ start with matches no picture.
uint64_t Texture::NextVersion() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

Texture::Texture(int width, int height, TextureFormat format)
    : image_(width, height, format == TextureFormat::RGB24 ? Pixel{0, 0, 0, 255} : Pixel{}),
      format_(format) {}

Texture::Texture(Image image, std::string name) : image_(std::move(image)), name_(std::move(name)) {}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    std::optional<Image> image = engine::LoadPng(path);
    if (!image) return nullptr;
    return std::make_shared<Texture>(std::move(*image), path);
}

void Texture::ReadPixels(const Image& source, RectI area, int dx, int dy) {
    Image& image = Pixels();
    image.CopyFrom(source, area.x, area.y, area.w, area.h, dx, dy);
    if (format_ != TextureFormat::RGB24) return;
    // Covers the whole picture, not just the copied area, and sets only alpha; colours stay as
    // read.
    for (int y = 0; y < image.Height(); ++y) {
        Pixel* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) row[x].a = 255;
    }
}

Pixel Texture::Sample(float u, float v) const {
    if (image_.Empty()) return {};
    // Pixel i has its centre at i + 0.5: u = 0.5 over 4 pixels gives 1.5, an even mix of pixels 1
    // and 2. v runs up while rows run down, so it is flipped.
    float px = u * Width() - 0.5f;
    float py = (1.0f - v) * Height() - 0.5f;
    if (filter == FilterMode::Point) {
        return image_.At(WrapIndex(static_cast<int>(std::floor(px + 0.5f)), Width(), wrap),
                         WrapIndex(static_cast<int>(std::floor(py + 0.5f)), Height(), wrap));
    }
    float fx = std::floor(px), fy = std::floor(py);
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    unsigned tx = static_cast<unsigned>((px - fx) * 256), ty = static_cast<unsigned>((py - fy) * 256);
    // Each neighbour wraps by itself: at u = 0 over 4 pixels x0 is -1, so Repeat mixes pixels 3
    // and 0, and Clamp takes pixel 0 twice.
    int xa = WrapIndex(x0, Width(), wrap), xb = WrapIndex(x0 + 1, Width(), wrap);
    int ya = WrapIndex(y0, Height(), wrap), yb = WrapIndex(y0 + 1, Height(), wrap);
    Pixel top = blend::Lerp(image_.At(xa, ya), image_.At(xb, ya), tx);
    Pixel bottom = blend::Lerp(image_.At(xa, yb), image_.At(xb, yb), tx);
    return blend::Lerp(top, bottom, ty);
}

#if ZORBLY_HAS_AVX2_KERNELS
namespace {

// Per-pixel 16-bit weights laid out like the 8-to-16-bit unpacks of eight gathered pixels.
ZORBLY_AVX2 inline void SpreadWeights(__m256i weights32, __m256i& low, __m256i& high) {
    // Each weight is needed four times, once per channel. Unpacks work inside each 128-bit half,
    // so the order matches the pixel unpacks in LerpPixels.
    __m256i w16 = _mm256_packus_epi32(weights32, weights32);  // w0..w3 w0..w3 | w4..w7 w4..w7
    __m256i pairs = _mm256_unpacklo_epi16(w16, w16);          // w0 w0 w1 w1 w2 w2 w3 w3 | w4 ...
    low = _mm256_unpacklo_epi32(pairs, pairs);                // pixels 0, 1 | 4, 5
    high = _mm256_unpackhi_epi32(pairs, pairs);               // pixels 2, 3 | 6, 7
}

// p + (q - p) * t / 256 on 16-bit lanes, as blend::Lerp.
ZORBLY_AVX2 inline __m256i Lerp16(__m256i p, __m256i q, __m256i t) {
    __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), t);
    // The products add up to at most 255 * 256 = 65280, which fits 16 unsigned bits, so the shift
    // has to be the logical one.
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(p, keep), _mm256_mullo_epi16(q, t)), 8);
}

ZORBLY_AVX2 inline __m256i LerpPixels(__m256i p, __m256i q, __m256i weights32) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i low, high;
    SpreadWeights(weights32, low, high);
    __m256i lo = Lerp16(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(q, zero), low);
    __m256i hi = Lerp16(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(q, zero), high);
    return _mm256_packus_epi16(lo, hi);
}

// Eight bilinear, clamped samples per step; returns how many pixels it did.
ZORBLY_AVX2 int SampleBilinearAvx2(const Image& image, const float* u, const float* v, int count,
                                   Pixel* out) {
    const __m256 width = _mm256_set1_ps(static_cast<float>(image.Width()));
    const __m256 height = _mm256_set1_ps(static_cast<float>(image.Height()));
    const __m256 half = _mm256_set1_ps(0.5f), one = _mm256_set1_ps(1.0f), minusOne = _mm256_set1_ps(-1.0f);
    const __m256i lastX = _mm256_set1_epi32(image.Width() - 1), lastY = _mm256_set1_epi32(image.Height() - 1);
    const __m256i zero = _mm256_setzero_si256(), stride = _mm256_set1_epi32(image.Width());
    // Reads each pixel as one 32-bit value and takes rows to follow each other without gaps; a new
    // layout of Pixel or Image must be matched here.
    const int* base = reinterpret_cast<const int*>(image.Data());
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256 px = _mm256_sub_ps(_mm256_mul_ps(_mm256_loadu_ps(u + i), width), half);
        __m256 py = _mm256_sub_ps(_mm256_mul_ps(_mm256_sub_ps(one, _mm256_loadu_ps(v + i)), height), half);
        // Keeps the int conversion in range without changing the result: at -1 or below both
        // columns clamp to 0, at width or above both clamp to the last.
        px = _mm256_min_ps(_mm256_max_ps(px, minusOne), width);
        py = _mm256_min_ps(_mm256_max_ps(py, minusOne), height);
        __m256 fx = _mm256_floor_ps(px), fy = _mm256_floor_ps(py);
        __m256i tx = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(px, fx), _mm256_set1_ps(256)));
        __m256i ty = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(py, fy), _mm256_set1_ps(256)));
        __m256i x0 = _mm256_cvttps_epi32(fx), y0 = _mm256_cvttps_epi32(fy);
        __m256i xa = _mm256_min_epi32(_mm256_max_epi32(x0, zero), lastX);
        __m256i xb =
            _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(x0, _mm256_set1_epi32(1)), zero), lastX);
        __m256i ya = _mm256_mullo_epi32(_mm256_min_epi32(_mm256_max_epi32(y0, zero), lastY), stride);
        __m256i yb = _mm256_mullo_epi32(
            _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(y0, _mm256_set1_epi32(1)), zero), lastY),
            stride);
        __m256i topLeft = _mm256_i32gather_epi32(base, _mm256_add_epi32(ya, xa), 4);
        __m256i topRight = _mm256_i32gather_epi32(base, _mm256_add_epi32(ya, xb), 4);
        __m256i bottomLeft = _mm256_i32gather_epi32(base, _mm256_add_epi32(yb, xa), 4);
        __m256i bottomRight = _mm256_i32gather_epi32(base, _mm256_add_epi32(yb, xb), 4);
        __m256i top = LerpPixels(topLeft, topRight, tx), bottom = LerpPixels(bottomLeft, bottomRight, tx);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), LerpPixels(top, bottom, ty));
    }
    return i;
}

}  // namespace
#endif

void Texture::SampleSpan(const float* u, const float* v, int count, Pixel* out) const {
#if ZORBLY_HAS_AVX2_KERNELS
    // The vector code does only bilinear filtering with clamping and needs a pixel to read; other
    // cases go through Sample.
    if (simd::HasAvx2() && !image_.Empty() && filter == FilterMode::Bilinear && wrap == WrapMode::Clamp) {
        int done = SampleBilinearAvx2(image_, u, v, count, out);
        if (done == count) return;
        // The last few pixels go through the same vector step on padded copies.
        float uTail[8], vTail[8];
        Pixel outTail[8];
        // Repeats the last coordinate to fill eight slots: with count 11, done is 8, the slots
        // read 8, 9, 10, 10 and so on, and three results are copied.
        for (int k = 0; k < 8; ++k)
            uTail[k] = u[std::min(done + k, count - 1)], vTail[k] = v[std::min(done + k, count - 1)];
        SampleBilinearAvx2(image_, uTail, vTail, 8, outTail);
        std::copy(outTail, outTail + (count - done), out + done);
        return;
    }
#endif
    for (int i = 0; i < count; ++i) out[i] = Sample(u[i], v[i]);
}

RenderTarget::RenderTarget(int width, int height, int depthBits)
    : Texture(width, height), depthBits_(depthBits) {
    Resize(width, height);
}

void RenderTarget::Resize(int width, int height) {
    Pixels().Resize(width, height);
    // Infinity is the farthest depth, so anything nearer passes. Without depth bits the buffer is
    // empty and DepthRow must not be used.
    depth_.assign(HasDepth() ? static_cast<size_t>(Width()) * Height() : 0,
                  std::numeric_limits<float>::infinity());
}

void RenderTarget::ClearDepth() {
    // Relies on whoever writes depth calling MarkDepthWritten; otherwise old depths would survive
    // this call.
    if (!depthWritten_) return;
    std::fill(depth_.begin(), depth_.end(), std::numeric_limits<float>::infinity());
    depthWritten_ = false;
}

}  // namespace engine
