// The play screen's start sequence, swipes and moves, the solved level and the idle animations.
#include "play/MiniGame.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/data/Prefs.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/world/ParticleEffect.h"
#include "engine/world/StateAnimator.h"
#include "play/PopupMenu.h"
#include "play/ScreenControls.h"
#include "play/TempTouchEvent.h"
#include "play/TipsItemContainer.h"
#include "play/Vibration.h"
#include "services/GameProgressData.h"
#include "services/ZrNetworkTool.h"
#include "sound/Common.h"
#include "tween/Tweens.h"
#include "ui/GameUtils.h"
#include "ui/XMUGUITools.h"

// Shared by all play screens. True is the value that stays in force when the advertising
// configuration is missing or does not set it.
bool MiniGame::AdsEnable = true;

using screen_controls::IsShown;
using screen_controls::SetShown;
using screen_controls::SetSpriteNative;

namespace {

constexpr const char* kHeartsTemplate = "Particles/Prefabs/P_Aixin_01";
constexpr const char* kHeartBurstTemplate = "Particles/Prefabs/P_Aixin_02";
constexpr const char* kCircleTemplate = "Prefabs/Circle";
// Heights of the reset button: the lower one while the hint button is shown above it, the upper
// one when the hint button is hidden.
constexpr float kResetBtnYBelowTips = -185;
constexpr float kResetBtnYAlone = -70;

// Logs a missing control by name and returns null instead of stopping, so one absent element does
// not end the set-up. Callers have to test the result before using it.
template <class T>
T* FindControl(const engine::SceneObject* root, const char* name) {
    T* found = GameUtils::FindComponentInChildren<T>(root, name);
    if (!found) engine::Log::Error(std::string("MiniGame: no control \"") + name + "\" below UIRoot");
    return found;
}

engine::StateAnimator* AnimatorOf(const GameCore::ItemRef& ball) {
    return ball ? ball->sceneObject()->GetComponentInChildren<engine::StateAnimator>(true) : nullptr;
}

void CloseSettingsMenu() {
    if (PopupMenu::Current) PopupMenu::Current->Close();
}

}  // namespace

MiniGame::MiniGame() {
    // CancelInvoke, InvokeRepeat and InvokeLater look methods up by these strings. A name used
    // there must match its registration exactly, spelling included.
    RegisterMethod("ShowComplete", &MiniGame::ShowComplete);
    RegisterMethod("ShowBanner", &MiniGame::ShowBanner);
    RegisterMethod("PlayBlueballIdleAni", &MiniGame::PlayBlueballIdleAni);
    RegisterMethod("PlayRedbalIdleAni", &MiniGame::PlayRedbalIdleAni);
    if (_c__Hotfix0_ctor) _c__Hotfix0_ctor(this);
}

MiniGame::~MiniGame() = default;

void MiniGame::Start() {
    // A script hook, when set, replaces the whole method, and nothing below it runs. The other
    // hooked methods of this class follow the same pattern, so a step added to a body is not seen
    // by a script that overrides it.
    if (__Hotfix0_Start) {
        __Hotfix0_Start(this);
        return;
    }
    // The order matters from here on: the controls are needed by the steps that change them, the
    // level must be known before the board loads it, and the hearts hang on the balls that the
    // board provides.
    FindControls();
    mCurrentLevel = GameProgressData::GetLevelID();
    RefreshLevelText();
    CreateBoard();
    RespawnHearts(false);
    StartIdleAnimations();

    SetShown(Complete, false);
    SetShown(ResetBtn, false);
    SetShown(mTipsText, false);
    // The early levels, 1 to 5, use another caption; from level 6 on the sprite set in the scene
    // stays.
    if (mCurrentLevel < 6) SetSpriteNative(SlideTipsText.get(), "T_6");
    SetShown(mTipsItemContainer, false);

    const bool firstLevel = mCurrentLevel == 1;
    SetFingerTipEnable(firstLevel, firstLevel ? 3 : 2);
    RefreshTipsBtn();
    Common::PlayBackground("Common:bg");
    StartAdvertising();
}

void MiniGame::FindControls() {
    UIroot = engine::SceneObject::Find("UIRoot");
    // Without the root the control references stay empty. The board is still created, and later
    // uses of the controls test for that.
    if (!UIroot) {
        engine::Log::Error("MiniGame: no scene object \"UIRoot\"");
        return;
    }
    const engine::SceneObject* root = UIroot.get();
    if (auto* surface = FindControl<engine::UiRect>(root, "TempEvent")) {
        mTouch = surface->sceneObject()->AddComponent<TempTouchEvent>();
        // The distance set on this screen is handed to the swipe surface before its drag events
        // are connected.
        mTouch->MoveDis = MoveDis;
        mTouch->OnDragCallBack += MakeHandler(this, &MiniGame::OnDragEvent);
    }
    mNumberRoot = FindControl<engine::UiRect>(root, "LevelNumber");
    // Only the height changes on this device; the horizontal position is kept.
    if (mNumberRoot && WJUtils::GetDeviceType() == "iPhoneX")
        mNumberRoot->SetAnchoredPosition({mNumberRoot->anchoredPosition().x, -170});
    // A digit that is not found still takes its place in the list, so an index keeps meaning the
    // same digit.
    for (const char* digit : {"LevelText_01", "LevelText_02", "LevelText_03", "LevelText_04"})
        mNumberList.emplace_back(
            FindControl<engine::UiImage>(mNumberRoot ? mNumberRoot->sceneObject() : root, digit));

    CameraMask = FindControl<engine::UiImage>(root, "CameraMask");
    if (auto* banner = FindControl<engine::UiRect>(root, "Complete")) Complete = banner->sceneObject();
    if (auto* tips = FindControl<engine::UiButton>(root, "TipsBtn")) TipsBtn = tips->sceneObject();
    ResetBtn = FindControl<engine::UiRect>(root, "ResetBtn");
    // Both buttons share one listener, which passes the button on so that ClickButton can tell
    // them apart.
    for (engine::SceneObject* button : {TipsBtn.get(), ResetBtn ? ResetBtn->sceneObject() : nullptr}) {
        if (auto* clickable = button ? button->GetComponent<engine::UiButton>() : nullptr)
            clickable->onClick.AddListener([self = engine::Ref<MiniGame>(this), button] {
                if (self) self->ClickButton(button);
            });
    }
    mTipsText = FindControl<engine::UiImage>(root, "TipsText");
    SlideTipsText = FindControl<engine::UiImage>(root, "SlideTipsText");
    // The strip is found by its global name.
    if (engine::SceneObject* strip = engine::SceneObject::Find("TipsItemContainer"))
        mTipsItemContainer = strip->GetComponent<TipsItemContainer>();
    if (!mTipsItemContainer) engine::Log::Error("MiniGame: no hint strip \"TipsItemContainer\"");
    // A missing effect leaves an empty entry, which OnFinish skips.
    for (const char* confetti : {"confettiLeft", "confettiRight"})
        Particles.emplace_back(FindControl<engine::ParticleEffect>(root, confetti));
    mFinger = FindControl<engine::UiRect>(root, "Finger");
    mNoAds = FindControl<engine::UiGroup>(root, "NoAds");
}

void MiniGame::CreateBoard() {
    mTimer = sceneObject()->AddComponent<Timer>();
    mGameCore = std::make_unique<GameCore>(10, 10);
    mGameCore->Init();
    // Handlers, speeds and timer are all set before LoadLevelInfo, so the first level starts with
    // a fully connected board.
    mGameCore->OnStartMove += MakeHandler(this, &MiniGame::OnStartMove);
    mGameCore->OnMoveEnd += MakeHandler(this, &MiniGame::OnMoveEnd);
    mGameCore->OnFinish += MakeHandler(this, &MiniGame::OnFinish);
    mGameCore->SameSpeed = SameSpeed;
    mGameCore->mMoveSpeed = mMoveSpeed;
    mGameCore->mTimer = mTimer;
    mGameCore->LoadLevelInfo(mCurrentLevel);
}

// The point on a ball where effects are attached: a child found by name, or null when there is no
// ball.
engine::SceneObject* MiniGame::ParticlePosOf(const GameCore::ItemRef& ball) const {
    return ball ? GameUtils::FindGameObjectByNameInAllChildren(ball->sceneObject(), "ParticlePos") : nullptr;
}

void MiniGame::RespawnHearts(bool autoDestroy) {
    // The old pair goes first, so a respawn does not leave two sets of hearts on the balls. Both
    // references are then overwritten, with null where no effect could be made.
    for (engine::SceneObject* hearts : {bluePs.get(), redPs.get()})
        if (hearts) engine::Object::Destroy(hearts);
    auto spawn = [&](const GameCore::ItemRef& ball) -> engine::SceneObject* {
        engine::ParticleEffect* effect =
            Common::ShowParticles(kHeartsTemplate, ParticlePosOf(ball), autoDestroy, false);
        return effect ? effect->sceneObject() : nullptr;
    };
    bluePs = spawn(mGameCore->BlueBall);
    redPs = spawn(mGameCore->RedBall);
}

float MiniGame::RandomRange(float min, float max) {
    // The distribution requires min not to exceed max.
    return std::uniform_real_distribution<float>(min, max)(mRandom);
}

void MiniGame::StartIdleAnimations() {
    // Each interval is drawn once, when the repetition is set up.
    CancelInvoke("PlayBlueballIdleAni");
    // Cancelling first keeps a second call from adding another schedule beside the running one.
    CancelInvoke("PlayRedbalIdleAni");
    // The first idle comes after one to three seconds. The balls draw their delays and intervals
    // separately, so their animations do not run in step.
    InvokeRepeat("PlayBlueballIdleAni", RandomRange(1, 3), RandomRange(5, 6));
    InvokeRepeat("PlayRedbalIdleAni", RandomRange(1, 3), RandomRange(2, 8));
}

void MiniGame::OnDragEvent(Direction direction) {
    if (__Hotfix0_OnDragEvent) {
        __Hotfix0_OnDragEvent(this, direction);
        return;
    }
    if (!CanDrag) return;
    SetFingerTipEnable(false, 2);
    // While hints are on, the swipe acts merely as a trigger: its direction is ignored and the
    // next step of the hint order is played. With an order of 4 steps, mIndex runs from 0 to 3,
    // and a fifth swipe does nothing.
    if (mTipsState) {
        const std::vector<int>& order = mGameCore->CurrentTipsOrder;
        // Past the last step of the hint order there is nothing left to replay.
        if (mIndex >= static_cast<int>(order.size())) return;
        mGameCore->Move(static_cast<Direction>(order[mIndex]));
        // The strip is refreshed before mIndex advances, so it receives the index of the step just
        // played.
        if (mTipsItemContainer) mTipsItemContainer->RefrehItemState(order, mIndex);
        mIndex += 1;
    } else {
        mGameCore->Move(direction);
    }
    CloseSettingsMenu();
    // The hearts belong to the resting balls and go with the swipe, whether or not the board can
    // move.
    for (engine::SceneObject* hearts : {bluePs.get(), redPs.get()})
        if (hearts) engine::Object::Destroy(hearts);
}

void MiniGame::OnStartMove(bool moved) {
    if (__Hotfix0_OnStartMove) {
        __Hotfix0_OnStartMove(this, moved);
        return;
    }
    // A blocked swipe makes no sound and leaves the surface open for the next one.
    if (!moved) return;
    // Swipes are held back until OnMoveEnd sets this again. The level select reads the same flag
    // and does not open during a move.
    if (mTouch) mTouch->mCanMove = false;
    Common::PlaySoundEffect("Common:slide");
}

void MiniGame::OnMoveEnd(bool moved) {
    if (__Hotfix0_OnMoveEnd) {
        __Hotfix0_OnMoveEnd(this, moved);
        return;
    }
    if (moved) {
        if (mTouch) mTouch->mCanMove = true;
        // After the solving move the buttons must stay hidden, so a finished level skips this
        // block.
        if (!mFinish) {
            // Read once, because it decides both where the reset button goes and whether the hint
            // button may pulse.
            const bool tipsShown = IsShown(TipsBtn);
            SetShown(ResetBtn, true);
            if (ResetBtn)
                ResetBtn->SetAnchoredPosition(
                    {ResetBtn->anchoredPosition().x, tipsShown ? kResetBtnYBelowTips : kResetBtnYAlone});
            mMoveCount += 1;
            // Tested for equality so the endless pulse starts at the fifth move and later moves do
            // not add a second one. It swings between normal size and 1.15 until it is killed, as
            // OnFinish does.
            if (tipsShown && mMoveCount == 5)
                tween::Tweens::LocalScale(TipsBtn->transform(), 1.15f, 0.5f)
                    .SetEase(tween::Ease::Linear)
                    .SetLoops(-1, tween::LoopType::Yoyo);
        }
        if (mCurrentLevel > 6) SetShown(SlideTipsText, false);
    }
    // Set after a blocked swipe too, so the next swipe is measured from a new starting point.
    if (mTouch) mTouch->NeedResetTouchPos = true;
}

void MiniGame::OnFinish() {
    if (__Hotfix0_OnFinish) {
        __Hotfix0_OnFinish(this);
        return;
    }
    GUserUpdateCheckpointInput report;
    report.UserId = GameProgressData::Instance().GetUserID();
    engine::Log::Info(report.UserId);
    // Taken before mCurrentLevel is raised below, so the report names the level just solved. Two
    // resets are reported as three tries.
    report.Checkpoint = mCurrentLevel;
    report.TryTimes = mResetCount + 1;
    ZrNetworkTool::Instance()->SendMessageToServer(
        ZrNetworkTool::ServerUrl(ZrNetworkTool::SERVER_URL_UpdateCheckpoint), report);

    Common::PlaySoundEffect("Common:success");
    // Vibration is on unless the stored value is 1; a player without a stored choice reads 0 and
    // gets it.
    if (engine::Prefs::GetInt(PopupMenu::kVibrateKey, 0) != 1) Vibration::Vibrate();
    ShowHeartBurstAndCircle();
    for (const auto& confetti : Particles) {
        if (!confetti) continue;
        confetti->sceneObject()->SetActive(true);
        confetti->Play();
    }
    SetShown(SlideTipsText, false);

    mFinish = true;
    // Killing the pulse leaves the button at whatever size it had reached, so the scale is put
    // back to one for its next appearance.
    if (TipsBtn) {
        tween::Tweens::Kill(&TipsBtn->transform());
        TipsBtn->transform().SetLocalScale(engine::Vec3::One());
    }
    PlayEndAni();
    SetShown(TipsBtn, false);
    SetShown(ResetBtn, false);
    // Hiding the swipe surface stops further swipes while the completion runs.
    SetShown(mTouch, false);

    // Stored at once: quitting during the completion resumes at the next level.
    // A level replayed from the level select never lowers the level reached.
    mCurrentLevel += 1;
    // Replaying level 5 with level 40 reached makes mCurrentLevel 6 but stores 40.
    GameProgressData::SaveLevelID(std::max(mCurrentLevel, GameProgressData::GetLevelID()));
    // The delay leaves a second for the effects before the completion follows. The method is found
    // by the name registered in the constructor.
    InvokeLater("ShowComplete", 1);
}

void MiniGame::ShowHeartBurstAndCircle() {
    engine::SceneObject* blueAnchor = ParticlePosOf(mGameCore->BlueBall);
    engine::SceneObject* redAnchor = ParticlePosOf(mGameCore->RedBall);
    engine::ParticleEffect* burst = Common::ShowParticles(kHeartBurstTemplate, blueAnchor, false, false);
    // The circle is placed relative to the burst, so without a burst there is no circle either.
    if (!burst) return;
    // The burst is created at the blue ball and then moved to the midpoint between both balls. If
    // either anchor is missing, it stays where it was created.
    if (blueAnchor && redAnchor)
        burst->transform().SetPosition(
            (blueAnchor->transform().position() + redAnchor->transform().position()) * 0.5f);
    engine::SceneObject* circle = GameUtils::InstantiatePrefab(kCircleTemplate, sceneObject());
    if (!circle) return;
    circle->transform().SetPosition(burst->transform().position() + engine::Vec3{0, 0.5f, 0});
    // The circle could be destroyed during the two seconds it grows, so the completion step holds
    // a checked reference rather than the pointer.
    engine::Ref<engine::SceneObject> ring(circle);
    tween::Tweens::LocalScale(circle->transform(), 5, 2).OnComplete([ring] {
        if (ring) engine::Object::Destroy(ring.get());
    });
}

void MiniGame::PlayBlueballIdleAni() {
    if (__Hotfix0_PlayBlueballIdleAni) {
        __Hotfix0_PlayBlueballIdleAni(this);
        return;
    }
    PlayIdleState(mGameCore->BlueBall, "Blueball_Idle0");
}

void MiniGame::PlayRedbalIdleAni() {
    if (__Hotfix0_PlayRedbalIdleAni) {
        __Hotfix0_PlayRedbalIdleAni(this);
        return;
    }
    PlayIdleState(mGameCore->RedBall, "Redball_Idle0");
}

void MiniGame::PlayIdleState(const GameCore::ItemRef& ball, const std::string& statePrefix) {
    // The random number completes the state's name: a 2 for the blue ball plays "Blueball_Idle02".
    // A ball without an animator is passed over.
    if (auto* animator = AnimatorOf(ball))
        animator->Play(statePrefix + std::to_string(GameUtils::RandomInt(1, 3)));
}

void MiniGame::PlayEndAni() {
    if (__Hotfix0_PlayEndAni) {
        __Hotfix0_PlayEndAni(this);
        return;
    }
    // The idle schedules are cancelled before the eyes close; a repetition due later would
    // otherwise replace the closed eyes with an idle state. StartIdleAnimations sets them up
    // again.
    CancelInvoke("PlayBlueballIdleAni");
    CancelInvoke("PlayRedbalIdleAni");
    if (auto* animator = AnimatorOf(mGameCore->RedBall)) animator->Play("Redball_CloseEye01");
    if (auto* animator = AnimatorOf(mGameCore->BlueBall)) animator->Play("Blueball_CloseEye01");
}
