#pragma once
// A popup that shows a captured picture in a frame whose width follows the picture's aspect ratio,
// with a row of buttons over the frame; every button press is forwarded by name to a receiver.
//
// Its object template holds, below the popup object: "content" and "mask", the frame
// "content/SnapshotBg", the picture "content/SnapshotBg/SnapTexture" with an image, and the buttons
// as direct children of the frame whose names begin with "Button".
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "ui/toolkit/PopupBoxBase.h"

namespace engine {
class SceneObject;
class Transform;
class UiImage;
}  // namespace engine

class WSnapshot : public engine::Cloneable<WSnapshot, PopupBoxBase> {
  public:
    // The snapshot popup created last that still exists.
    static engine::Ref<WSnapshot> Current;

    engine::Ref<engine::SceneObject> ButtonClickTarget;
    std::string ButtonClickTargetMethod;
    engine::ClipPtr ButtonClickAudioClip;
    std::shared_ptr<engine::Texture> CurrentFixedTexture;
    std::shared_ptr<engine::Texture> CurrentPage;

    // A snapshot popup is not counted among the popup boxes.
    void Awake() override;
    void OnDestroy() override;

    void ShowSnapshot(std::shared_ptr<engine::Texture> texture, std::shared_ptr<engine::Texture> fixedTex);
    // Hides the popup and frees the shared capture buffers.
    void CloseSnapshot();
    void OnButtonClick(const std::string& buttonName);
    void SetSnapshotVisible();
    engine::UiImage* GetMainTexture() const { return m_snapshotUITexture.get(); }
    void HideCloseBtn();

  protected:
    void SuperAwake() override;

  private:
    void SubscribeButtons();
    template <class Visit>
    void ForEachButton(Visit visit) const;
    void ForwardButtonName(const std::string& buttonName) const;

    engine::Ref<engine::Transform> m_snapshotBgTransform;
    engine::Ref<engine::Transform> m_snapshotTransform;
    engine::Ref<engine::UiImage> m_snapshotUITexture;
    int m_textureMaxWidth = 0;
    int m_textureMaxHeight = 0;
    engine::Vec3 m_snapshotBgDefaultScale;
    engine::Ref<engine::SceneObject> m_maskSprite;
};
