// Frames of a busy 720 x 1280 play screen (a 10 x 10 board of tiles and pieces under a top-down camera,
// particles in full flow, a full-screen UI) against a bare loop that alpha-blends, in the same run, as
// many pixels as a FULL redraw of the frame draws (the renderer's count: pixels blended, and those it
// copies where opaque or skips where clear). The renderer draws again only the tiles whose draw calls
// changed, so a frame may draw fewer; the reference is counted once from a full redraw so that drawing
// less never makes it smaller. Goal: the engine step (the frame drawn) costs at most 2x the bare
// loop. The whole frame the player sees, drawn and then presented through the game window (the changed
// areas converted and uploaded, shown by the X server), at most 1.5x; it needs a display (bench/run.sh
// starts a private one).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/render/Blend.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiCanvasRenderer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/world/Camera.h"
#include "engine/world/FrameRenderer.h"
#include "engine/world/MeshRenderer.h"
#include "engine/world/ParticleEffect.h"
#include "goal_report.h"
#include "platform/SdlWindow.h"

namespace {

// Builds one busy scene, times whole engine steps over it, then times a bare blend loop over as
// many pixels as the last frame blended. The scene is a static shared by both benchmarks and built
// on first use. The pixel count joins them: the renderer supplies the world's share, and the UI's
// share is added up while the UI is built. A timed step includes the update of the particles as
// well as the drawing, so the ratio covers the full frame.
constexpr int kWidth = 720, kHeight = 1280;
constexpr double kGoal = 2.0;

using engine::Vec2;
using engine::Vec3;

// Found beside the executable through Linux's /proc, so the benchmark can be started from any
// working directory.
std::filesystem::path ResourcesFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Resources";
}

// The play screen's scene, built from the generated art.
struct BusyScene {
    BusyScene() {
        engine::Screen::SetResolution(kWidth, kHeight);
        engine::Resources::SetRoot(ResourcesFolder());
        frame = std::make_unique<engine::FrameRenderer>();
        engine::UiCanvasRenderer::AttachTo(*frame);
        BuildBoard();
        BuildEffects();
        BuildUi();
        for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60);  // particles in full flow
        frame->RedrawAll();
        engine.Step(1.0f / 60);
        fullFramePixels = frame->lastShadedPixels();
    }

    // Each piece gets a mesh and a material of its own, so setting a texture on one leaves the
    // others alone. The texture path also serves as the object's name.
    engine::MeshRenderer* Piece(const char* texture, Vec3 position, float size,
                                std::string shader = "Unlit/Transparent") {
        auto* renderer = engine::SceneObject::Create(texture)->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::Mesh::Plane(size, size);
        renderer->sharedMaterial = std::make_shared<engine::Material>(std::move(shader));
        renderer->sharedMaterial->SetMainTexture(engine::Resources::Load<engine::Texture>(texture));
        renderer->transform().SetPosition(position);
        return renderer;
    }

    void BuildBoard() {
        auto* camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->isMainCamera = true;
        camera->orthographic = true;
        camera->orthographicSize = 10;
        camera->backgroundColor = {0.62f, 0.82f, 1, 1};
        camera->transform().SetPosition({0, 20, 0});
        // Turned 90 degrees about x to look straight down from a height of 20; the board lies in
        // the x-z plane and y only decides what is on top.
        camera->transform().SetLocalRotation(engine::Quat::Euler({90, 0, 0}));
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 10; ++column) {
                // Centres run from -4.5 to 4.5 on both axes, which puts the middle of the 10 x 10
                // board at the origin.
                Vec3 cell{column - 4.5f, 0, row - 4.5f};
                // The parity of row + column alternates the two tiles like a chessboard.
                Piece((row + column) % 2 ? "Textures/Tile" : "Textures/Tile_Alt", cell, 1);
                // A fixed pattern instead of random numbers, so each run draws the same board. It
                // gives two walls per row, 20 in all; row 0 has them at columns 0 and 5. They sit
                // 0.1 above the tiles.
                if ((row * 7 + column * 3) % 5 == 0) Piece("Textures/Wall", cell + Vec3{0, 0.1f, 0}, 1);
                // Yields nine pieces, one in each row but the last: row 1 gets column 6, while row
                // 9 would need column 10.
                if ((row * 5 + column) % 11 == 0) Piece("Textures/MoveableWall", cell + Vec3{0, 0.1f, 0}, 1);
            }
        }
        // At 0.2 the balls lie above both the tiles at 0 and the walls at 0.1. The positions are
        // cell centres: row 5, column 3 for red and row 2, column 7 for blue.
        Piece("Textures/Ball_Red", {-1.5f, 0.2f, 0.5f}, 1);
        Piece("Textures/Ball_Blue", {2.5f, 0.2f, -2.5f}, 1);
    }

    void BuildEffects() {
        // Two equal emitters, mirrored at x = -4 and x = 4.
        for (float side : {-1.0f, 1.0f}) {
            auto* confetti = engine::SceneObject::Create("confetti")->AddComponent<engine::ParticleEffect>();
            confetti->transform().SetPosition({side * 4, 1, -6});
            confetti->loop = true;
            confetti->rateOverTime = 60;
            confetti->startLifetime = {1.5f, 2.5f};
            confetti->startSpeed = {6, 9};
            confetti->startSize = {0.3f, 0.5f};
            confetti->startRotation = {0, 360};
            confetti->angularVelocity = {-180, 180};
            confetti->shape = engine::EmitterShape::Cone;
            confetti->coneAngle = 30;
            confetti->gravity = {0, 0, -6};
            confetti->startColors = {
                {1, 0.35f, 0.4f}, {0.3f, 0.6f, 1}, {1, 0.85f, 0.25f}, {0.4f, 0.85f, 0.5f}};
            confetti->transform().SetLocalRotation(engine::Quat::Euler({90, 0, 0}));
            // The material is used as it comes with the component, unlike in Piece, where a new
            // one is made.
            confetti->sharedMaterial->SetMainTexture(
                engine::Resources::Load<engine::Texture>("Textures/Particles/Confetti"));
        }
        auto* hearts = engine::SceneObject::Create("hearts")->AddComponent<engine::ParticleEffect>();
        hearts->loop = true;
        hearts->rateOverTime = 8;
        hearts->startLifetime = 1.5f;
        hearts->startSpeed = {1, 2};
        hearts->startSize = {0.5f, 0.8f};
        hearts->shape = engine::EmitterShape::Sphere;
        // White throughout with alpha going from 1 to 0, so the hearts fade out and give the frame
        // partly transparent pixels to blend.
        hearts->colorOverLifetime = engine::Gradient::Between({1, 1, 1, 1}, {1, 1, 1, 0});
        hearts->sharedMaterial->SetMainTexture(
            engine::Resources::Load<engine::Texture>("Textures/Particles/Heart"));
    }

    void Image(const char* sprite, Vec2 center, Vec2 size, engine::Transform& parent,
               engine::Color color = {1, 1, 1, 1}, bool sliced = false) {
        auto* object = engine::SceneObject::Create(sprite, &parent);
        auto* rect = object->AddComponent<engine::UiRect>();
        rect->SetSize(size);
        rect->SetAnchoredPosition(center);
        auto* image = object->AddComponent<engine::UiImage>();
        image->SetSprite(atlas->GetSprite(sprite));
        image->color = color;
        if (sliced) image->type = engine::UiImageType::Sliced;
    }

    void BuildUi() {
        atlas = engine::Resources::Load<engine::SpriteAtlas>("UI/UIAtlas/Game");
        if (!atlas) {
            std::fprintf(stderr, "render_frame: no art under %s (build the zorbly-art target)\n",
                         ResourcesFolder().c_str());
            std::exit(1);
        }
        auto* root = engine::SceneObject::Create("UIRoot");
        auto* canvas = root->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {kWidth, kHeight};
        canvas->ApplyLayout();
        engine::Transform& ui = root->transform();
        Image("mask", {0, 0}, {kWidth, kHeight}, ui, {0.2f, 0.1f, 0.4f, 0.12f});  // full-screen tint
        Image("panel", {0, 560}, {680, 130}, ui, {1, 1, 1, 0.85f}, true);
        Image("T_level", {-150, 560}, {180, 84}, ui);
        for (int i = 0; i < 4; ++i)
            Image(("T_4_" + std::to_string(i + 1)).c_str(), {20.0f + i * 60, 560}, {72, 96}, ui);
        Image("btn_menu", {290, 560}, {112, 112}, ui);
        Image("T_6", {0, 420}, {660, 84}, ui);
        Image("btn_tips_1", {-270, -520}, {128, 128}, ui);
        Image("btn_reset", {270, -520}, {128, 128}, ui);
        Image("panel_strip", {0, -400}, {680, 110}, ui, {1, 1, 1, 1}, true);
        for (int i = 0; i < 6; ++i) {
            std::string arrow = "btn_arrow_" + std::to_string(2 + 2 * (i % 4)) + (i < 2 ? "_1" : "");
            Image(arrow.c_str(), {-250.0f + i * 100, -400}, {96, 96}, ui);
        }
    }

    engine::Engine engine;
    std::unique_ptr<engine::FrameRenderer> frame;
    std::shared_ptr<engine::SpriteAtlas> atlas;
    uint64_t fullFramePixels = 0;  // blended by a full redraw
};

BusyScene& Scene() {
    static BusyScene scene;
    return scene;
}

uint64_t FramePixels() {
    return Scene().fullFramePixels;
}

// The share of a full redraw's pixels the frames blended.
void CountRedrawn(benchmark::State& state, uint64_t blended) {
    state.counters["pixels"] = static_cast<double>(FramePixels());
    state.counters["redrawn"] =
        static_cast<double>(blended) / (static_cast<double>(FramePixels()) * state.iterations());
}

void BM_RenderBusyFrame(benchmark::State& state) {
    BusyScene& scene = Scene();
    uint64_t blended = 0;
    for (auto _ : state) {
        scene.engine.Step(1.0f / 60);
        blended += scene.frame->lastShadedPixels();
    }
    CountRedrawn(state, blended);
    state.SetBytesProcessed(state.iterations() * FramePixels() * sizeof(engine::Pixel));
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);

// Drawn as above, then presented in a window of the frame's size.
void BM_WholeWindowedFrame(benchmark::State& state) {
    BusyScene& scene = Scene();
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.resizable = false;
    std::string error;
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::Open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (window->View().w != kWidth || window->View().h != kHeight) {
        state.SkipWithError("the display is too small for a 720 x 1280 window");
        return;
    }
    uint64_t blended = 0, areas = 0;
    for (auto _ : state) {
        scene.engine.Step(1.0f / 60);
        window->Present(scene.frame->Picture(), &scene.frame->Changes());
        blended += scene.frame->lastShadedPixels();
        areas += scene.frame->Changes().areas.size();
    }
    CountRedrawn(state, blended);
    state.counters["areas"] = static_cast<double>(areas) / state.iterations();
}
BENCHMARK(BM_WholeWindowedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Premultiplied source-over of a full-screen layer onto the frame, row after row, as many pixels
// as the frame blends.
void BM_BareBlend(benchmark::State& state) {
    // Taken once before timing, so the loop's length is fixed. If the frame benchmark was filtered
    // out, the count comes from the scene's warm-up steps.
    uint64_t pixels = FramePixels();
    // The layer's colour values stay at or below its alpha of 160, as premultiplied pixels
    // require; the frame beneath is opaque.
    std::vector<engine::Pixel> layer(kWidth * kHeight, {60, 90, 120, 160}),
        frame(kWidth * kHeight, {10, 20, 30, 255});
    for (auto _ : state) {
        // Works in whole rows, so the count is rounded up: 1,000 pixels would take two rows, or
        // 1,440.
        for (uint64_t done = 0; done < pixels; done += kWidth) {
            // Wraps to the top after 1,280 rows, since a frame can blend more than one screen of
            // 921,600 pixels.
            size_t row = (done / kWidth) % kHeight;
            engine::blend::OverRow(frame.data() + row * kWidth, layer.data() + row * kWidth, kWidth);
        }
        // Makes the compiler treat the blended pixels as read, so the work cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * pixels * sizeof(engine::Pixel));
}
BENCHMARK(BM_BareBlend)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetPrinting(false);
    // Wall time for the whole frame: the X server shows it in a process of its own.
    bench::RunWithGoals(argc, argv,
                        {{"busy frame, drawing", "BM_RenderBusyFrame", "BM_BareBlend", kGoal},
                         {"busy frame, whole windowed frame", "BM_WholeWindowedFrame", "BM_BareBlend", 1.5,
                          bench::Measure::TimeAtMost, bench::Clock::Wall}});
    std::printf("pixels blended per frame: %llu (%.1f screens)\n",
                static_cast<unsigned long long>(FramePixels()), FramePixels() / double(kWidth * kHeight));
}
