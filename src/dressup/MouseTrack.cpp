#include "dressup/MouseTrack.h"

#include <algorithm>
#include <vector>

#include "engine/SceneObject.h"

void MouseTrack::Awake() {
    if (engine::SceneObject* ui = engine::SceneObject::Find("UICamera"))
        UICamera = ui->GetComponent<engine::Camera>();
}

void MouseTrack::Update() {
    engine::Camera* main = engine::Camera::main();
    if (!Target || !UICamera || main == nullptr) return;
    engine::Vec3 mapped = UICamera->ScreenToWorldPoint(main->WorldToScreenPoint(Target->position()));
    headPosition = mapped;
    if (firstMouseDown) {
        firstMouseDown = false;
        positionCount = 0;
        lastPosition = mapped;
    }
    if (mouseDown) {
        if ((mapped - lastPosition).Length() > distanceOfPositions) {
            AddPoint(mapped);
            ++positionCount;
            lastPosition = mapped;
        }
    } else {
        mouseTrackPositions.fill({});
    }
    ShowPoints();
}

// The first points fill every slot from their own onwards, so the unfilled rest of the line collapses
// onto the newest; from the tenth on, the oldest is dropped.
void MouseTrack::AddPoint(engine::Vec3 point) {
    if (positionCount < kPoints) {
        std::fill(mouseTrackPositions.begin() + positionCount, mouseTrackPositions.end(), point);
        return;
    }
    std::rotate(mouseTrackPositions.begin(), mouseTrackPositions.begin() + 1, mouseTrackPositions.end());
    mouseTrackPositions.back() = point;
}

void MouseTrack::ShowPoints() {
    if (lineRenderer)
        lineRenderer->SetPositions(
            std::vector<engine::Vec3>(mouseTrackPositions.begin(), mouseTrackPositions.end()));
}
