#pragma once
// The fold-out settings menu: a main button, a row ("H") and a column ("V") of option buttons that
// slide out of it and back. The options switch all sound, switch vibration and share the game; both
// switches persist.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "tween/Ease.h"
#include "ui/core/Delegates.h"

namespace engine {
class PointerEventData;
class SceneObject;
class UiButton;
}  // namespace engine

class PopupMenu : public engine::Component {
  public:
    static constexpr const char* kVibrateKey = "VibrateEnable";  // 1 = vibration off

    ED_Void OnMenuOpen;
    ED_Void OnMenuClose;
    static inline engine::Ref<PopupMenu> Current;

    engine::Vec2 buttonPosition;  // spacing: x along the row, y up the column
    float time = 0.3f;
    tween::Ease ease = tween::Ease::OutBack;
    engine::Ref<engine::SceneObject> hContainer;
    engine::Ref<engine::SceneObject> vContainer;
    std::vector<engine::Ref<engine::UiButton>> hListBtn;
    std::vector<engine::Ref<engine::UiButton>> vListBtn;
    engine::Ref<engine::UiButton> mVibrateBtn;
    engine::Ref<engine::UiButton> mMainBtn;
    engine::Ref<engine::UiButton> mVoiceBtn;
    engine::Ref<engine::UiButton> mShareBtn;
    bool isOpen = false;

    void Awake() override;
    void OnDestroy() override;

    void OpenMenu();
    void CloseMenu();
    void SwitchMenu();
    void Close();
    void SetEnable(bool enable);
    void OnClickBtn(engine::SceneObject* btn, engine::PointerEventData& data);
    void RemoveBtn(const std::string& name);

    // Whether taps reach the menu now (not during an opening or closing animation).
    bool AcceptsInput() const;

  private:
    void CollectButtons(engine::SceneObject* container, std::vector<engine::Ref<engine::UiButton>>& list);
    // Slides one option along its axis to `to`; the column's "VoiceBtn" gives input back at the end.
    void SlideOption(engine::UiButton& button, bool alongRow, float to, tween::Ease curve,
                     bool deactivateAtEnd);
    void ToggleVibration();
    void ToggleSound();
    static void ShowPicture(engine::UiButton* button, const char* sprite);
};
