/*
 * Folds the settings menu out and in and carries out its options. Awake collects the buttons,
 * hides the options and sends every click to OnClickBtn, which tells buttons apart by object name,
 * so renaming one in the scene breaks it. Opening and closing both turn raycasts off first and
 * start one slide per option; the slide of the column's "VoiceBtn" also starts the timer that
 * turns them on again. The sound and vibration states are read from WJSound2D and Prefs each time
 * instead of being kept here.
 */
#include "play/PopupMenu.h"

#include "engine/SceneObject.h"
#include "engine/data/Prefs.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "play/Vibration.h"
#include "services/ZrTool.h"
#include "sound/Common.h"
#include "sound/WJSound2D.h"
#include "tween/Tweens.h"
#include "ui/GameUtils.h"
#include "ui/XMEventTrigger.h"
#include "ui/XMUGUITools.h"

namespace {

constexpr const char* kVoiceBtn = "VoiceBtn";
constexpr const char* kPopupSound = "Common:popup";

// An unset key reads as 0, so vibration counts as on until the player switches it off.
bool VibrationOff() {
    return engine::Prefs::GetInt(PopupMenu::kVibrateKey, 0) == 1;
}

engine::UiButton* ButtonOf(engine::SceneObject* menu, const char* name) {
    return GameUtils::FindComponentInChildren<engine::UiButton>(menu, name);
}

}  // namespace

void PopupMenu::Awake() {
    Current = this;
    engine::SceneObject* menu = sceneObject();
    hContainer = GameUtils::FindGameObjectByNameInAllChildren(menu, "H");
    vContainer = GameUtils::FindGameObjectByNameInAllChildren(menu, "V");
    CollectButtons(hContainer.get(), hListBtn);
    CollectButtons(vContainer.get(), vListBtn);

    // CollectButtons has already deactivated the options by now, so these lookups must find
    // inactive children too.
    mVoiceBtn = ButtonOf(menu, kVoiceBtn);
    ShowPicture(mVoiceBtn.get(), WJSound2D::Mute() ? "btn_soundOff" : "btn_sound");
    mVibrateBtn = ButtonOf(menu, "VibrateBtn");
    ShowPicture(mVibrateBtn.get(), VibrationOff() ? "btn_shakeOff" : "btn_shake");
    mShareBtn = ButtonOf(menu, "ShareBtn");
    mMainBtn = ButtonOf(menu, "MianBtn");
    // CollectButtons hooks only children of the two containers, so the main button gets its
    // handler here.
    if (mMainBtn)
        XMUGUITools::GetEventTrigger(mMainBtn->sceneObject())->OnPointerClickCallback +=
            MakeHandler(this, &PopupMenu::OnClickBtn);
}

// Another menu may have taken Current in its own Awake; only the menu that still holds it clears
// it.
void PopupMenu::OnDestroy() {
    if (Current.get() == this) Current = nullptr;
}

// Takes direct children only. A child's place in the list sets how far it slides out, and children
// without a UiButton are passed over and use up no place.
void PopupMenu::CollectButtons(engine::SceneObject* container,
                               std::vector<engine::Ref<engine::UiButton>>& list) {
    if (!container) return;
    engine::Transform& parent = container->transform();
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::SceneObject& child = parent.GetChild(i)->sceneObject();
        auto* button = child.GetComponent<engine::UiButton>();
        if (!button) continue;
        list.emplace_back(button);
        XMUGUITools::GetEventTrigger(&child)->OnPointerClickCallback +=
            MakeHandler(this, &PopupMenu::OnClickBtn);
        child.SetActive(false);
    }
}

void PopupMenu::OpenMenu() {
    SetEnable(false);
    isOpen = true;
    Common::PlaySoundEffect(kPopupSound);
    // Position 0 is the folded place, so slots count from 1. With buttonPosition.x at 100 the
    // first option goes to x = -100 and the second to -200; the column does the same upwards in y.
    // An empty reference leaves its slot vacant.
    for (size_t i = 0; i < hListBtn.size(); ++i)
        if (engine::UiButton* button = hListBtn[i].get())
            SlideOption(*button, true, -static_cast<float>(i + 1) * buttonPosition.x, ease, false);
    for (size_t i = 0; i < vListBtn.size(); ++i)
        if (engine::UiButton* button = vListBtn[i].get())
            SlideOption(*button, false, static_cast<float>(i + 1) * buttonPosition.y, ease, false);
    if (OnMenuOpen) OnMenuOpen();
}

void PopupMenu::CloseMenu() {
    if (!isOpen) return;
    Common::PlaySoundEffect(kPopupSound);
    isOpen = false;
    SetEnable(false);
    for (const auto& button : hListBtn)
        if (button) SlideOption(*button, true, 0, tween::Ease::InSine, true);
    for (const auto& button : vListBtn)
        if (button) SlideOption(*button, false, 0, tween::Ease::InSine, true);
    if (OnMenuClose) OnMenuClose();
}

// Activates the option before moving it, as options are hidden while folded. Killing the earlier
// slide also drops its completion step, which could otherwise hide an option that has just been
// opened again.
void PopupMenu::SlideOption(engine::UiButton& button, bool alongRow, float to, tween::Ease curve,
                            bool deactivateAtEnd) {
    engine::SceneObject* option = button.sceneObject();
    option->SetActive(true);
    engine::Transform& place = option->transform();
    tween::Tweens::Kill(&place);  // the newest slide of a button wins: a close during the opening
    auto slide =
        alongRow ? tween::Tweens::LocalMoveX(place, to, time) : tween::Tweens::LocalMoveY(place, to, time);
    slide.SetEase(curve);
    if (deactivateAtEnd) {
        // RemoveBtn can destroy the option while it slides, so the callback holds a Ref and tests
        // it.
        engine::Ref<engine::SceneObject> target(option);
        slide.OnComplete([target] {
            if (target) target->SetActive(false);
        });
    }
    // One button stands for the whole menu, so the timer starts once per opening or closing. The
    // column must contain a "VoiceBtn", because SetEnable(true) is called nowhere else in this
    // class.
    if (!alongRow && option->name() == kVoiceBtn) {
        // Input comes back when the newest animation ends, not when an interrupted one would have.
        engine::Object& menu = *this;
        tween::Tweens::Kill(&menu);
        tween::Tweens::Interval(time).Bind(menu).OnComplete([this] { SetEnable(true); });
    }
}

void PopupMenu::SwitchMenu() {
    if (isOpen)
        CloseMenu();
    else
        OpenMenu();
}

void PopupMenu::Close() {
    if (isOpen) CloseMenu();
}

// Changes only whether the images catch taps, not whether the buttons are interactable. Code that
// opens the menu without a tap therefore has to ask AcceptsInput itself.
void PopupMenu::SetEnable(bool enable) {
    auto let = [enable](const engine::Ref<engine::UiButton>& button) {
        if (!button) return;
        if (auto* image = button->sceneObject()->GetComponent<engine::UiImage>())
            image->raycastTarget = enable;
    };
    let(mMainBtn);
    let(mShareBtn);
    for (const auto& button : hListBtn) let(button);
    for (const auto& button : vListBtn) let(button);
}

// Reads the state back from the main button's image, which SetEnable sets, so there is no second
// flag to keep in step. Without a main button or its image the answer is false.
bool PopupMenu::AcceptsInput() const {
    auto* image = mMainBtn ? mMainBtn->sceneObject()->GetComponent<engine::UiImage>() : nullptr;
    return image && image->raycastTarget;
}

// The names must match the scene exactly, "MianBtn" included; any other name is ignored.
void PopupMenu::OnClickBtn(engine::SceneObject* btn, engine::PointerEventData& data) {
    const std::string& name = btn->name();
    if (name == "MianBtn") {
        SwitchMenu();
    } else if (name == "VibrateBtn") {
        ToggleVibration();
    } else if (name == "ShareBtn") {
        ZrTool::Share();
    } else if (name == kVoiceBtn) {
        ToggleSound();
    }
}

void PopupMenu::ToggleVibration() {
    // Stores the opposite of the present state: off (1) becomes 0, on (0) becomes 1. The state is
    // read again afterwards, so the picture and the buzz follow what was stored.
    engine::Prefs::SetInt(kVibrateKey, VibrationOff() ? 0 : 1);
    engine::Prefs::Save();
    const bool off = VibrationOff();
    if (!off) Vibration::Vibrate();  // feedback: vibration has just been switched on
    ShowPicture(mVibrateBtn.get(), off ? "btn_shakeOff" : "btn_shake");
}

void PopupMenu::ToggleSound() {
    WJSound2D::SetMute(!WJSound2D::Mute());
    ShowPicture(mVoiceBtn.get(), WJSound2D::Mute() ? "btn_soundOff" : "btn_sound");
}

void PopupMenu::RemoveBtn(const std::string& name) {
    if (engine::SceneObject* child = GameUtils::FindGameObjectByName(sceneObject(), name)) {
        engine::Object::Destroy(child);
        return;
    }
    for (auto* list : {&vListBtn, &hListBtn}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (!*it || (*it)->sceneObject()->name() != name) continue;
            // The object is fetched before the erase, which invalidates the iterator; returning
            // right after the removal keeps the loop from stepping on it.
            engine::SceneObject* option = (*it)->sceneObject();
            list->erase(it);
            engine::Object::Destroy(option);
            return;
        }
    }
}

// With no atlas, button or image the picture stays as it was.
void PopupMenu::ShowPicture(engine::UiButton* button, const char* sprite) {
    auto atlas = XMUGUITools::GetSpriteAtlas("Game");
    auto* image = button ? button->sceneObject()->GetComponent<engine::UiImage>() : nullptr;
    if (atlas && image) image->SetSprite(atlas->GetSprite(sprite));
}
