/*
 * Turns a camera's transform and lens fields into matrices, screen and world conversions and rays,
 * and draws the enabled renderers with them. Enabling and disabling keep the shared camera list
 * that main() and allCameras() read. Render() picks a target and passes it to RenderInto(), which
 * clears it or records the clear, sets up one Rasterizer, then lets the sorted renderers draw
 * through it one after another.
 */
#include "engine/world/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/world/EnabledList.h"
#include "engine/world/FrameRenderer.h"
#include "engine/world/Rasterizer.h"
#include "engine/world/Renderer.h"

namespace engine {

namespace {

// Queue and distance are worked out once per renderer so the sort need not ask again. The pointer
// is borrowed for a single pass.
struct DrawItem {
    Renderer* renderer;
    int queue;
    float distance;
};

// Opaque before transparent; transparent by sorting order, then far to near.
std::vector<DrawItem> CollectDrawItems(const Camera& camera, Vec3 position, Vec3 forward) {
    std::vector<DrawItem> items;
    for (Renderer* renderer : Renderer::Enabled()) {
        // As unsigned, a negative layer becomes a huge number and fails the range test. That test
        // must come before the shift, since shifting a 32-bit value by 32 or more is undefined.
        unsigned layer = static_cast<unsigned>(renderer->sceneObject()->layer());
        if (layer >= 32 || !(camera.cullingMask & (1u << layer))) continue;
        int queue = renderer->sharedMaterial ? renderer->sharedMaterial->RenderQueueValue() : kQueueOpaque;
        // Depth along the view direction, not straight-line distance: a centre 3 to the side and 4
        // ahead counts as 4, not 5. It is negative behind the camera, and such items are still
        // kept.
        float distance = Vec3::Dot(renderer->WorldBounds().center - position, forward);
        items.push_back({renderer, queue, distance});
    }
    // Stable, so items that tie keep the order of Renderer::Enabled() and do not swap from frame
    // to frame.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        bool aTransparent = a.queue >= kQueueTransparent, bTransparent = b.queue >= kQueueTransparent;
        // Queues decide only between an opaque and a transparent item here. Two transparent items
        // ignore their queues: sorting order 1 draws before 2 whatever their distances, and
        // distance only breaks ties. Opaque items compare by queue alone.
        if (a.queue != b.queue && aTransparent != bTransparent) return a.queue < b.queue;
        if (aTransparent && a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (aTransparent) return a.distance > b.distance;
        return a.queue < b.queue;
    });
    return items;
}

}  // namespace

// Also here, so a component freed without OnDisable never stays listed.
Camera::~Camera() {
    // Removing a camera that is no longer listed does nothing, so this is harmless after a normal
    // OnDisable.
    EnabledList<Camera>::Remove(this);
}

// Add does not look for duplicates, so calls must alternate with OnDisable; a camera listed twice
// would be drawn twice.
void Camera::OnEnable() {
    EnabledList<Camera>::Add(this);
}

void Camera::OnDisable() {
    EnabledList<Camera>::Remove(this);
}

// Goes by enabling order, not depth, and returns nullptr when no enabled camera is marked.
Camera* Camera::main() {
    for (Camera* camera : EnabledList<Camera>::All())
        if (camera->isMainCamera) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy: the shared list has to stay in enabling order, which main() relies on.
    std::vector<Camera*> cameras = EnabledList<Camera>::All();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->Width() : Screen::width();
}
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->Height() : Screen::height();
}
float Camera::aspect() const {
    return pixelHeight() > 0 ? static_cast<float>(pixelWidth()) / pixelHeight() : 1;
}

// The inverse of the camera's pose with unit scale, so scaling the camera's object does not
// distort the view.
Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return Mat4::TRS(t.position(), t.rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::projectionMatrix() const {
    return ProjectionFor(aspect());
}

// Takes the aspect as a parameter because RenderInto may draw into a target of other proportions
// than the camera's own. Both forms map view depth n to 0 and f to 1, so the planes must differ.
// In perspective with n = 1 and f = 5, depth 5 gives (25 - 5) / 4 = 5, divided by w = 5, which is
// 1.
Mat4 Camera::ProjectionFor(float aspect) const {
    Mat4 p;
    float n = nearClipPlane, f = farClipPlane;
    if (orthographic) {
        p.m[0][0] = 1 / (orthographicSize * aspect);
        p.m[1][1] = 1 / orthographicSize;
        p.m[2][2] = 1 / (f - n);
        p.m[3][2] = -n / (f - n);
        return p;
    }
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    p.m[0][0] = 1 / (t * aspect);
    p.m[1][1] = 1 / t;
    p.m[2][2] = f / (f - n);
    p.m[3][2] = -f * n / (f - n);
    // Copies view depth into w, so the later division shrinks distant things; the next line clears
    // the constant part of w.
    p.m[2][3] = 1;
    p.m[3][3] = 0;
    return p;
}

Vec3 Camera::forward() const {
    return transform().rotation().Rotate({0, 0, 1});
}

// The result's z is view depth, not the projected depth, so it can be fed back into
// ScreenToWorldPoint. A clip x of 0.5 after division lands on pixel 600 of 800. A zero w, in the
// camera's own plane, skips the division.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 view = worldToCameraMatrix().MultiplyPoint(world);
    Vec4 clip = MultiplyHomogeneous(projectionMatrix(), view);
    float w = clip.w != 0 ? clip.w : 1;
    return {(clip.x / w + 1) * 0.5f * pixelWidth(), (clip.y / w + 1) * 0.5f * pixelHeight(), view.z};
}

// Undoes WorldToScreenPoint by scaling the view's half extents. With a 90 degree field of view t
// is 1, so at aspect 1 pixel 600 of 800 at depth 10 lies 5 units to the right. In perspective,
// depth 0 collapses to the camera position.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    float nx = 2 * screen.x / pixelWidth() - 1, ny = 2 * screen.y / pixelHeight() - 1;
    Vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
    } else {
        float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        view = {nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
    }
    const Transform& tr = transform();
    return Mat4::TRS(tr.position(), tr.rotation(), Vec3::One()).MultiplyPoint(view);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 start = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return {start, forward()};
    // Depth 1 is arbitrary: another positive depth gives the same direction, but 0 would give a
    // zero vector to normalise.
    return {start, (ScreenToWorldPoint({screen.x, screen.y, 1}) - transform().position()).Normalized()};
}

void Camera::Render() {
    if (targetTexture) {
        RenderInto(*targetTexture);
    } else if (FrameRenderer* frame = FrameRenderer::Current()) {
        RenderInto(frame->ScreenImage());
    }
}

void Camera::RenderInto(RenderTarget& target, DrawList* recording) const {
    if (recording) {
        // Depth left from earlier drawing would decide pixels no kept call names.
        if (target.HasDepth() && target.DepthWritten()) recording->MarkIncomplete();
        if (clearFlags == CameraClearFlags::SolidColor)
            recording->AddClear(target.Width(), target.Height(), ToPixel(backgroundColor));
    } else {
        // SolidColor clears colour and depth, Depth clears depth only, and Nothing keeps both, so
        // a later camera can draw on top of an earlier one.
        if (clearFlags == CameraClearFlags::SolidColor) target.Clear(ToPixel(backgroundColor));
        if (clearFlags != CameraClearFlags::Nothing) target.ClearDepth();
    }

    // The projection follows the target actually drawn into.
    float targetAspect = target.Height() > 0 ? static_cast<float>(target.Width()) / target.Height() : 1;
    Mat4 viewProjection = ProjectionFor(targetAspect) * worldToCameraMatrix();

    Rasterizer raster(target, recording);
    raster.SetViewProjection(viewProjection);
    Quat rotation = transform().rotation();
    RenderContext context{raster,
                          *this,
                          transform().position(),
                          rotation.Rotate({1, 0, 0}),
                          rotation.Rotate({0, 1, 0}),
                          rotation.Rotate({0, 0, 1})};
    for (const DrawItem& item : CollectDrawItems(*this, context.cameraPosition, context.cameraForward)) {
        item.renderer->Render(context);
    }
    // Overwritten by each pass, so a caller adding up several cameras has to read it straight
    // after each one.
    lastShadedPixels_ = raster.ShadedPixels();
}

}  // namespace engine
