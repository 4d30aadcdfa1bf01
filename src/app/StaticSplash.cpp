/*
 * Puts one still picture in front of a camera of its own and later fades it out. Show creates the
 * object and its component; Awake adds the camera, and BuildQuad then measures that camera's view,
 * loads the picture and scales a quad to cover it. Hide starts an alpha tween that destroys the
 * whole object when it completes. Both entry points share sLastStaticSplash, so Show has to come
 * before Hide.
 */
#include "app/StaticSplash.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "app/TintedTextureShader.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/data/Paths.h"
#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "engine/world/Camera.h"
#include "engine/world/Mesh.h"
#include "engine/world/MeshRenderer.h"
#include "tween/Tweens.h"

engine::Ref<StaticSplash> StaticSplash::sLastStaticSplash;
std::string StaticSplash::sLastSplashPath;

namespace {

using engine::Vec2;
using engine::Vec3;

// Largest accepted difference of the width/height ratios, itself excluded.
constexpr float kAspectTolerance = 0.05f;

// A unit square around the origin, so the quad's local scale is directly its width and height.
std::shared_ptr<engine::Mesh> SplashQuadMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "SplashQuad";
    mesh->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    return mesh;
}

// The width and height the camera sees at distance 1.
Vec2 ViewSizeAtUnitDistance(const engine::Camera& camera) {
    // The far screen corner at depth 1, taken into camera space, is half the view away from the
    // centre line, hence the doubling. Local space also cancels the position given in Awake.
    Vec3 corner = camera.ScreenToWorldPoint(
        {static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight()), 1});
    Vec3 local = camera.transform().InverseTransformPoint(corner) * 2.0f;
    return {local.x, local.y};
}

// The file's bytes; a path with "://" is fetched, giving up after a few seconds of real time.
std::optional<std::string> ReadImageBytes(const std::string& path) {
    if (path.find("://") != std::string::npos) {
        engine::HttpOptions options;
        // The limit is 3.0 seconds times 1000, so 3000 ms.
        options.timeout =
            std::chrono::milliseconds(static_cast<int>(StaticSplash::kArchiveReadSeconds * 1000));
        auto request = engine::Http::Current().Get(path, options);
        // This blocks the calling thread until the request is done, so the loop pumps the HTTP
        // layer itself; the short sleep avoids a busy spin.
        while (!request->isDone()) {
            engine::Http::Current().Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!request->error().empty()) return std::nullopt;
        return request->body();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

// Built once on first use and never changed, which keeps the references returned by
// ChooseLaunchImage valid.
const std::vector<StaticSplash::LaunchImage>& StaticSplash::LaunchImages() {
    static const std::vector<LaunchImage> images = {
        {"Default", 320, 480},
        {"Default@2x", 640, 960},
        {"Default-568h@2x", 640, 1136},
        {"Default-667h@2x", 750, 1334},
        {"Default-Landscape", 1024, 768},
        {"Default-Landscape@2x", 2048, 1536},
        {"Default-Landscape@3x", 2048, 1152},
        {"Default-Landscape@4x", 2436, 1125},
        {"Default-Portrait", 768, 1024},
        {"Default-Portrait@2x", 1536, 2048},
        {"Default-Portrait@3x", 1152, 2048},
    };
    return images;
}

void StaticSplash::Show(const std::string& splashPath) {
    if (sLastStaticSplash) {
        engine::Log::Error("仅能存在一个静态Splash!");
        return;
    }
    // Stored before the component exists, because LoadLaunchImage reads it on the way from Awake.
    sLastSplashPath = splashPath;
    engine::SceneObject* object = engine::SceneObject::Create(kObjectName);
    sLastStaticSplash = object->AddComponent<StaticSplash>();
}

void StaticSplash::Hide(float delayTime) {
    if (!sLastStaticSplash) {
        engine::Log::Error("需要先调用StaticSplash.Show");
        return;
    }
    sLastStaticSplash->FadeOut(delayTime);
    // Cleared at once and not at the end of the fade, so a new Show is accepted while the old
    // picture is still fading.
    sLastStaticSplash = nullptr;
}

// Keeps the entries whose ratio is close to the screen's, then takes the one nearest in width. For
// 1080 x 1920 (0.5625) three entries pass: widths 640, 750 and 1152 are off by 0.41, 0.31 and
// 0.07, so "Default-Portrait@3x" wins.
const StaticSplash::LaunchImage& StaticSplash::ChooseLaunchImage(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const LaunchImage* best = nullptr;
    float bestDistance = 0;
    for (const LaunchImage& image : LaunchImages()) {
        if (std::fabs(image.Width / image.Height - w / h) >= kAspectTolerance) continue;
        float distance = std::fabs(image.Width / w - 1);
        // The strict comparison keeps the earlier entry on a tie.
        if (!best || distance < bestDistance) best = &image, bestDistance = distance;
    }
    if (best) return *best;
    // Reached when no ratio is close, as for 1000 x 1000; a square screen counts as portrait. Both
    // names must stay in LaunchImages(), since the search result is dereferenced without a check.
    const char* fallback = h < w ? "Default-Landscape" : "Default-Portrait";
    return *std::find_if(LaunchImages().begin(), LaunchImages().end(),
                         [&](const LaunchImage& image) { return image.Name == fallback; });
}

std::shared_ptr<engine::Texture> StaticSplash::LoadLaunchImage() {
    const LaunchImage& image = ChooseLaunchImage(engine::Screen::width(), engine::Screen::height());
    std::string path =
        (engine::Paths::StreamingAssetsPath() / (sLastSplashPath + "/" + image.Name + ".png")).string();
    auto texture = std::make_shared<engine::Texture>(2, 2, engine::TextureFormat::RGB24);
    std::optional<std::string> bytes = ReadImageBytes(path);
    std::optional<engine::Image> decoded;
    if (bytes) decoded = engine::DecodePng({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
    // An unreadable file and undecodable data end alike, with no texture, and BuildQuad handles
    // that case.
    if (!decoded) return nullptr;
    texture->Pixels() = std::move(*decoded);
    texture->SetName(image.Name);
    return texture;
}

void StaticSplash::Awake() {
    sceneObject()->KeepAcrossScenes();
    transform().SetPosition({1000, 1000, 1000});
    auto* camera = sceneObject()->AddComponent<engine::Camera>();
    // Clearing only depth keeps the colours already drawn by other cameras, and the high depth
    // value orders this camera after those with lower ones.
    camera->clearFlags = engine::CameraClearFlags::Depth;
    camera->depth = 99;
    BuildQuad();
}

void StaticSplash::BuildQuad() {
    auto* camera = sceneObject()->GetComponent<engine::Camera>();
    Vec2 view = ViewSizeAtUnitDistance(*camera);

    engine::SceneObject* quad = engine::SceneObject::Create(kQuadName, &transform());
    quad->transform().SetLocalRotation(engine::Quat::Identity());
    // Distance 1 must match the depth at which ViewSizeAtUnitDistance measured the view.
    quad->transform().SetLocalPosition({0, 0, 1});
    auto* renderer = quad->AddComponent<engine::MeshRenderer>();
    renderer->mesh = SplashQuadMesh();
    TintedTextureShader::EnsureRegistered();
    renderer->sharedMaterial = std::make_shared<engine::Material>(TintedTextureShader::kName);
    mSplashQuad = quad;

    std::shared_ptr<engine::Texture> texture = LoadLaunchImage();
    renderer->sharedMaterial->SetMainTexture(texture);
    if (!texture) {
        // With no picture the quad still fills the view exactly.
        quad->transform().SetLocalScale({view.x, view.y, 1});
        return;
    }
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    // The larger ratio covers the view and crops the rest. A 2048 x 1536 picture in a 2 x 1 view
    // scales by 2/2048 to 2 x 1.5, losing 0.25 at the top and at the bottom.
    float cover = std::max(view.y / h, view.x / w);
    quad->transform().SetLocalScale(Vec3{w, h, 0} * cover);
}

void StaticSplash::FadeOut(float delayTime) {
    engine::SceneObject* quad = mSplashQuad.get();
    if (!quad) return;
    auto* renderer = quad->GetComponent<engine::MeshRenderer>();
    std::shared_ptr<engine::Material> material = renderer->sharedMaterial;
    engine::Ref<engine::SceneObject> splash(sceneObject());
    // Only alpha changes; the tint is read afresh at each step. With a delay of 1 the fade runs
    // from 1 to 1.3.
    tween::Tweens::To([material] { return material->color().a; },
                      [material](float a) {
                          engine::Color c = material->color();
                          material->SetColor({c.r, c.g, c.b, a});
                      },
                      0.0f, kFadeTime)
        .SetDelay(delayTime)
        .SetEase(tween::Ease::Linear)
        .Bind(*quad)
        .OnComplete([material, splash] {
            material->SetMainTexture(nullptr);
            // The reference is tested again because the object may have gone before the tween
            // completed.
            if (splash) engine::Object::Destroy(splash.get());
        });
}
