/*
 * Holds the stock shading programs and, through BuiltInShaders, hands out a fresh instance of
 * each. A material's values are gathered into a ShaderState by Prepare, and ShadeSpan then shades
 * a run of pixels from that state, the u and v arrays where it samples, and what dst already holds
 * where it blends. Slot 0 is the main texture; the brush and canvas programs override Prepare to
 * fill further slots after the base has run. The state keeps raw texture pointers, so the textures
 * have to outlive the shading that uses them.
 */
#include "engine/world/BuiltInShaders.h"

#include <cstddef>

#include "engine/render/Blend.h"
#include "engine/render/Texture.h"
#include "engine/world/Material.h"

namespace engine {

namespace {

constexpr Pixel kWhite{255, 255, 255, 255};

Pixel SampleOr(const Texture* texture, float u, float v, Pixel fallback) {
    return texture ? texture->Sample(u, v) : fallback;
}

// Flat colour ("_Color" x tint), blended over.
class ColorShader : public Shader {
  public:
    // ShadeSpan takes its colour from s.tint and reads no member or global. A change that made it
    // depend on anything else would make this answer wrong.
    bool ShadesFromStateAlone() const override { return true; }
    ColorShader() : Shader("Unlit/Color", kQueueOpaque, true) {}
    void ShadeSpan(const ShaderState& s, const float*, const float*, Pixel* dst, int count) const override {
        blend::OverSolidRow(dst, s.tint, count);
    }
};

// Main texture x tint, blended over (alpha) or added.
class TexturedShader : public Shader {
  public:
    // Holds although ShadeSpan also reads additive_, because that member is set in the constructor
    // and not changed afterwards.
    bool ShadesFromStateAlone() const override { return true; }
    TexturedShader(std::string name, int queue, bool depthWrite, BlitMode blit, bool additive)
        : Shader(std::move(name), queue, depthWrite, blit), additive_(additive) {}
    void ShadeSpan(const ShaderState& s, const float* u, const float* v, Pixel* dst,
                   int count) const override {
        // A missing main texture acts as plain white: the tint itself is added or laid over, and u
        // and v are not read.
        if (!s.textures[0]) {
            if (additive_) {
                for (int i = 0; i < count; ++i) dst[i] = blend::Add(dst[i], s.tint);
            } else {
                blend::OverSolidRow(dst, s.tint, count);
            }
            return;
        }
        // Sampled a chunk at a time, then blended by the row kernels.
        constexpr int kChunk = 256;
        // The alignas gives the raw bytes the alignment of Pixel, which the cast on the next line
        // depends on.
        alignas(Pixel) std::byte storage[kChunk * sizeof(Pixel)];  // left unset: every texel is written
        Pixel* texels = reinterpret_cast<Pixel*>(storage);
        // A span of 600 pixels runs as chunks of 256, 256 and 88. The coordinates and dst advance
        // by the same start, so each texel meets its own pixel.
        for (int start = 0; start < count; start += kChunk) {
            int n = std::min(kChunk, count - start);
            s.textures[0]->SampleSpan(u + start, v + start, n, texels);
            if (additive_) {
                blend::AddRowTinted(dst + start, texels, n, s.tint);
            } else {
                blend::OverRowTinted(dst + start, texels, n, s.tint);
            }
        }
    }

  private:
    bool additive_;
};

// Covers whatever it is drawn on with its colour, alpha included: clearing a paint layer.
class CoverShader : public Shader {
  public:
    bool ShadesFromStateAlone() const override { return true; }
    CoverShader() : Shader("TqShader/CoverDest", kQueueTransparent, false) {}
    void ShadeSpan(const ShaderState& s, const float*, const float*, Pixel* dst, int count) const override {
        // Replaces instead of blending, so a fully transparent tint really erases the layer; laid
        // over, it would leave the old paint in place.
        std::fill(dst, dst + count, s.tint);
    }
};

// One brush stamp onto a paint layer: the layer ("_MainTex") with "_BrushTex" x "_Color" laid over it
// where it falls inside the square of side "_Size" (texture units) centred on "_UV".
class BrushShader : public Shader {
  public:
    bool ShadesFromStateAlone() const override { return true; }
    BrushShader() : Shader("Shader/Brush", kQueueTransparent, false) {}
    // The base call comes first: the main texture and tint that ShadeSpan reads are not set here,
    // and running it last could overwrite the brush slot and params.
    void Prepare(const Material& m, Color drawTint, ShaderState& s) const override {
        Shader::Prepare(m, drawTint, s);
        s.textures[1] = m.GetTexture("_BrushTex").get();
        Vec4 at = m.GetVector("_UV");
        // Params 0 and 1 hold the stamp's centre and 2 its side; z and w of the vector are unused.
        s.params[0] = at.x, s.params[1] = at.y, s.params[2] = m.GetFloat("_Size");
    }
    void ShadeSpan(const ShaderState& s, const float* u, const float* v, Pixel* dst,
                   int count) const override {
        float size = s.params[2];
        for (int i = 0; i < count; ++i) {
            Pixel layer = SampleOr(s.textures[0], u[i], v[i], Pixel{});
            // Maps layer coordinates to brush coordinates, the centre landing on 0.5. With centre
            // 0.5 and size 0.2, u = 0.45 gives 0.25, inside the brush, while u = 0.65 gives 1.25,
            // outside. A zero size yields infinity or NaN here, which the size test below turns
            // away along with negative sizes.
            float bu = (u[i] - s.params[0]) / size + 0.5f, bv = (v[i] - s.params[1]) / size + 0.5f;
            if (size > 0 && bu >= 0 && bu < 1 && bv >= 0 && bv < 1) {
                layer = blend::Over(layer, blend::Tint(SampleOr(s.textures[1], bu, bv, kWhite), s.tint));
            }
            dst[i] = blend::Over(dst[i], layer);
        }
    }
};

// A paintable surface: the paint layer ("_DrawTex") over the base picture ("_MainTex"); the display
// form also shows the reference picture ("_TargetTex") faintly as a guide.
class CanvasShader : public Shader {
  public:
    bool ShadesFromStateAlone() const override { return true; }
    CanvasShader(std::string name, bool showGuide)
        : Shader(std::move(name), kQueueOpaque, true), showGuide_(showGuide) {}
    void Prepare(const Material& m, Color drawTint, ShaderState& s) const override {
        Shader::Prepare(m, drawTint, s);
        s.textures[1] = m.GetTexture("_DrawTex").get();
        // Leaving the slot null is what turns the guide off: ShadeSpan tests the slot, not the
        // flag. The saved form therefore ignores a reference picture even if the material has one.
        s.textures[2] = showGuide_ ? m.GetTexture("_TargetTex").get() : nullptr;
    }
    void ShadeSpan(const ShaderState& s, const float* u, const float* v, Pixel* dst,
                   int count) const override {
        // All four channels carry the same 90/255, so colour fades together with alpha.
        constexpr Pixel kGuide{90, 90, 90, 90};  // 35 % opacity
        for (int i = 0; i < count; ++i) {
            Pixel picture = SampleOr(s.textures[0], u[i], v[i], kWhite);
            if (s.textures[2])
                picture = blend::Over(picture, blend::Tint(s.textures[2]->Sample(u[i], v[i]), kGuide));
            // Paint goes on after the guide, so strokes hide it. The tint is applied last and so
            // affects the finished stack, not just the base picture.
            if (s.textures[1]) picture = blend::Over(picture, s.textures[1]->Sample(u[i], v[i]));
            dst[i] = blend::Over(dst[i], blend::Tint(picture, s.tint));
        }
    }

  private:
    bool showGuide_;
};

}  // namespace

// The blit mode and the additive flag are passed separately but must agree: Additive goes with
// true, the other modes with false. The two canvas entries differ only in name and in whether the
// guide is shown.
std::vector<std::shared_ptr<Shader>> BuiltInShaders() {
    return {
        std::make_shared<ColorShader>(),
        std::make_shared<TexturedShader>("Unlit/Texture", kQueueOpaque, true, BlitMode::None, false),
        std::make_shared<TexturedShader>("Unlit/Transparent", kQueueTransparent, false, BlitMode::AlphaBlend,
                                         false),
        std::make_shared<TexturedShader>("Particles/Additive", kQueueTransparent, false, BlitMode::Additive,
                                         true),
        std::make_shared<TexturedShader>("TqShader/Draw Texture", kQueueTransparent, false,
                                         BlitMode::AlphaBlend, false),
        std::make_shared<CoverShader>(),
        std::make_shared<BrushShader>(),
        std::make_shared<CanvasShader>("TqShader/Canvas", true),
        std::make_shared<CanvasShader>("TqShader/CanvasSave", false),
    };
}

}  // namespace engine
