#pragma once
// A short trail of ten points behind a followed object, drawn by a TrackLine in the UI camera's space.
#include <array>

#include "dressup/TrackLine.h"
#include "engine/Component.h"
#include "engine/world/Camera.h"

class MouseTrack : public engine::Cloneable<MouseTrack> {
  public:
    static constexpr int kPoints = 10;

    engine::Ref<TrackLine> lineRenderer;
    std::array<engine::Vec3, kPoints> mouseTrackPositions{};
    engine::Vec3 headPosition;
    engine::Vec3 lastPosition;
    int positionCount = 0;
    float distanceOfPositions = 0.01f;  // minimum move before a new point is added
    bool firstMouseDown = true;
    bool mouseDown = true;  // tracking on
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Camera> UICamera;

    void Awake() override;
    void Update() override;

  private:
    void AddPoint(engine::Vec3 point);
    void ShowPoints();
};
