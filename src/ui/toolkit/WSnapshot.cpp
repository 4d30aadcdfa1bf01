/*
 * Shows a captured picture in a popup and passes its button presses on by name. SuperAwake finds
 * the parts of the template, hides the mask and frame, measures the picture area and subscribes
 * the buttons. ShowSnapshot relies on those measurements to stretch the frame to the picture's
 * aspect before it plays the Animator entrance. The close button starts the exit, and the parts
 * are hidden again when that is over.
 */
#include "ui/toolkit/WSnapshot.h"

#include "engine/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "sound/WJSound2D.h"
#include "ui/GameUtils.h"
#include "ui/XMEventTrigger.h"
#include "ui/XMUGUITools.h"
#include "ui/toolkit/TextMessageTarget.h"

using engine::SceneObject;
using engine::Vec3;

engine::Ref<WSnapshot> WSnapshot::Current;

void WSnapshot::Awake() {
    SuperAwake();
}

void WSnapshot::OnDestroy() {
    // Cleared just when it still points here, so destroying an older popup does not drop the
    // reference to a newer one.
    if (Current == this) Current.Reset();
}

void WSnapshot::SuperAwake() {
    PopupBoxBase::SuperAwake();
    // The default receiver is the popup's own object. Both fields are read at each press, so they
    // can be changed after Awake.
    ButtonClickTarget = sceneObject();
    ButtonClickTargetMethod = "OnSnapshotButtonClick";

    m_maskSprite = GameUtils::FindGameObjectByNameInAllChildren(sceneObject(), "mask");
    if (m_maskSprite) m_maskSprite->SetActive(false);
    if (SceneObject* frame = GameUtils::FindGameObjectByNameInAllChildren(sceneObject(), "SnapshotBg")) {
        m_snapshotBgTransform = &frame->transform();
        frame->SetActive(false);
        m_snapshotBgDefaultScale = frame->transform().localScale();
    }
    if (engine::Transform* picture = transform().Find("content/SnapshotBg/SnapTexture")) {
        m_snapshotTransform = picture;
        m_snapshotUITexture = picture->sceneObject().GetComponent<engine::UiImage>();
        const engine::Vec2 size =
            m_snapshotUITexture ? m_snapshotUITexture->rectTransform().size() : engine::Vec2{};
        // Size times local scale, because ShowSnapshot later sets this size with a scale of one: a
        // picture 800 wide at scale 0.5 gives 400 and keeps its extent.
        m_textureMaxWidth = static_cast<int>(size.x * picture->localScale().x);
        m_textureMaxHeight = static_cast<int>(size.y * picture->localScale().y);
    }
    SubscribeButtons();
    Current = this;
}

template <class Visit>
void WSnapshot::ForEachButton(Visit visit) const {
    engine::Transform* frame = m_snapshotBgTransform.get();
    if (frame == nullptr) return;
    for (int i = 0; i < frame->childCount(); ++i) {
        engine::Transform* child = frame->GetChild(i);
        // The prefix keeps the picture, which is also a child of the frame, from getting a click
        // handler or the buttons' counter-scale.
        if (child->name().starts_with("Button")) visit(*child);
    }
}

void WSnapshot::SubscribeButtons() {
    engine::Ref<WSnapshot> self(this);
    ForEachButton([self](engine::Transform& button) {
        XMEventTrigger* trigger = XMUGUITools::GetEventTrigger(&button.sceneObject());
        // The handler checks its Ref before use, so a click that arrives after the popup is gone
        // does nothing.
        trigger->OnPointerClickCallback += [self](SceneObject* sender, engine::PointerEventData&) {
            if (self) self->OnButtonClick(sender->name());
        };
    });
}

void WSnapshot::ShowSnapshot(std::shared_ptr<engine::Texture> texture,
                             std::shared_ptr<engine::Texture> fixedTex) {
    CurrentFixedTexture = std::move(fixedTex);
    if (m_snapshotUITexture && m_snapshotTransform && m_snapshotBgTransform && texture) {
        m_snapshotUITexture->SetTexture(texture);
        engine::UiRect& picture = m_snapshotUITexture->rectTransform();
        picture.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        picture.SetSize({static_cast<float>(m_textureMaxWidth), static_cast<float>(m_textureMaxHeight)});
        m_snapshotTransform->SetLocalScale(Vec3::One());

        const float textureAspect =
            static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
        const float areaAspect =
            static_cast<float>(m_textureMaxWidth) / static_cast<float>(m_textureMaxHeight);
        // The frame is stretched in width alone. With a 400x300 area (1.333) and a 1600x900
        // texture (1.778), r is 1.333, so the picture appears about 533x300. The buttons inherit
        // that stretch, and their own width scale of 1 / r = 0.75 cancels it.
        const float r = textureAspect / areaAspect;
        m_snapshotBgTransform->SetLocalScale({r, 1, 0});
        ForEachButton([r](engine::Transform& button) { button.SetLocalScale({1 / r, 1, 1}); });
    }
    // Reached without a texture too: the popup then opens with the picture and frame scale it
    // already had.
    SetSnapshotVisible();
    Show(nullptr, PopupMode::Animator);
}

void WSnapshot::SetSnapshotVisible() {
    if (m_maskSprite) m_maskSprite->SetActive(true);
    if (m_snapshotBgTransform) m_snapshotBgTransform->sceneObject().SetActive(true);
}

void WSnapshot::CloseSnapshot() {
    // The parts are turned off in the callback because doing so at once would cut the exit
    // animation short. The popup object is kept, so it can be shown again.
    Hide(
        [this] {
            if (m_maskSprite) m_maskSprite->SetActive(false);
            if (m_snapshotBgTransform) m_snapshotBgTransform->sceneObject().SetActive(false);
            GameUtils::ReleaseLastScreenshot();
        },
        false);
}

void WSnapshot::OnButtonClick(const std::string& buttonName) {
    // The close press is forwarded like the others, so the receiver hears of it after the exit has
    // been started.
    if (buttonName == "ButtonClose") CloseSnapshot();
    if (ButtonClickAudioClip) WJSound2D::PlayEffect(ButtonClickAudioClip, false, 1, 0);
    ForwardButtonName(buttonName);
}

void WSnapshot::ForwardButtonName(const std::string& buttonName) const {
    if (!ButtonClickTarget || ButtonClickTargetMethod.empty()) return;
    TextMessageTarget::SendTextMessage(*ButtonClickTarget, ButtonClickTargetMethod, buttonName);
}

void WSnapshot::HideCloseBtn() {
    if (SceneObject* close = GameUtils::FindGameObjectByNameInAllChildren(sceneObject(), "ButtonClose"))
        close->SetActive(false);
}
