/*
 * These tests run PopupBoxBase through showing and hiding in its four modes. JournalPopup and the
 * callbacks write to one journal, which shows the order of hook and callback and that neither runs
 * twice. Three modes are timed by tweens, so the tests advance to just before and just after the
 * expected end; Animator mode waits for messages instead. Other tests cover delayed shows, a hide
 * that interrupts a show, destruction and missing children.
 */
#include "ui/toolkit/PopupBoxBase.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ToolkitFixture.h"
#include "engine/world/StateAnimator.h"

using engine::SceneObject;
using engine::UiGroup;
using engine::UiImage;

namespace {

// Notes the hooks the popup runs, then lets the base do its part.
class JournalPopup : public PopupBoxBase {
  public:
    // Assigned after the component has been added, so Note has to cope with null until then.
    std::vector<std::string>* journal = nullptr;

    using PopupBoxBase::mIsShowed;

  protected:
    void OnShowedOver() override {
        // Noted before the base part runs, so the entry stands ahead of whatever the base call
        // adds.
        Note("showedOver");
        PopupBoxBase::OnShowedOver();
    }
    void OnHidedOver() override {
        Note("hidedOver");
        PopupBoxBase::OnHidedOver();
    }

  private:
    void Note(const char* what) {
        if (journal != nullptr) journal->push_back(what);
    }
};

class PopupBoxBaseTest : public toolkittest::ToolkitTest {
  protected:
    PopupBoxBaseTest() {
        object = PopupObject();
        popup = object->AddComponent<JournalPopup>();
        popup->journal = &journal;
    }

    // The child is looked up on each call and dereferenced without a check, so this works only
    // while the object is alive and has a "content" child.
    engine::Transform& content() const { return *object->transform().Find("content"); }
    UiGroup& group() const { return *content().sceneObject().GetComponent<UiGroup>(); }
    float maskAlpha() const {
        return object->transform().Find("mask")->sceneObject().GetComponent<UiImage>()->color.a;
    }
    ED_Void Note(std::string what) {
        // The text is captured by value because the callback runs long after this call has
        // returned.
        return [this, what] { journal.push_back(what); };
    }

    SceneObject* object = nullptr;
    JournalPopup* popup = nullptr;
    std::vector<std::string> journal;
};

struct ModeTiming {
    PopupMode mode;
    float showSeconds;  // until the show's completion
    float maskSeconds;  // until the mask is fully faded in
    float startScale;   // the content's scale when the show begins
    bool fadesContent;  // the content's alpha runs from 0 to 1
};

}  // namespace

TEST_F(PopupBoxBaseTest, APopupStartsHiddenAndIsCounted) {
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(PopupBoxBase::PopupCount, 1);
    SceneObject* second = PopupObject("Second");
    second->AddComponent<PopupBoxBase>();
    EXPECT_EQ(PopupBoxBase::PopupCount, 2);
    // Immediate destruction makes the count drop before the next line, with no frame in between.
    engine::Object::DestroyNow(second);
    EXPECT_EQ(PopupBoxBase::PopupCount, 1);
    engine::Object::DestroyNow(object);
    EXPECT_EQ(PopupBoxBase::PopupCount, 0);
}

TEST_F(PopupBoxBaseTest, EachModeShowsInItsTimeWithTheMaskFadingIn) {
    const ModeTiming modes[] = {
        {PopupMode::ScaleOutback, 0.6f, 1.0f, 0.3f, false},
        {PopupMode::ScaleOutbackWithAlpha, 0.35f, 0.3f, 0.85f, true},
        {PopupMode::RotateMoveWithAlpha, 0.6f, 1.0f, 1.0f, true},
    };
    for (const ModeTiming& timing : modes) {
        SCOPED_TRACE(static_cast<int>(timing.mode));
        journal.clear();
        Common::s_soundIds.clear();
        // The modes share one popup, and the previous hide leaves its own alpha and scale behind,
        // so both are reset before the starting values are checked.
        group().alpha = 1;
        content().SetLocalScale(engine::Vec3::One());

        popup->Show(Note("onshowed"), timing.mode);
        EXPECT_TRUE(object->activeSelf());
        // The content takes no taps while it is moving; they are let through again when the show
        // completes.
        EXPECT_FALSE(group().blocksRaycasts);
        EXPECT_TRUE(SoundWasRequested("Common:popup"));
        // No frame has run yet, so Show itself must set the starting scale and alpha. Otherwise
        // the popup could be drawn once in its final state.
        EXPECT_NEAR(content().localScale().x, timing.startScale, 1e-5);
        EXPECT_EQ(group().alpha, timing.fadesContent ? 0.f : 1.f);
        EXPECT_EQ(maskAlpha(), 0);

        // Stops one step before the expected end, then goes to one step after it, which pins the
        // completion to that short window.
        Advance(timing.showSeconds - toolkittest::kStep);
        EXPECT_TRUE(journal.empty());
        EXPECT_FALSE(popup->mIsShowed);
        Advance(2 * toolkittest::kStep);
        EXPECT_EQ(journal, (std::vector<std::string>{"showedOver", "onshowed"}));
        EXPECT_TRUE(popup->mIsShowed);
        EXPECT_TRUE(group().blocksRaycasts);
        EXPECT_NEAR(content().localScale().x, 1, 1e-4);

        // In ScaleOutbackWithAlpha the mask finishes first, 0.3 s against 0.35 s, so the
        // difference is negative and the mask is already at 0.6.
        Advance(timing.maskSeconds - timing.showSeconds);
        EXPECT_NEAR(maskAlpha(), 0.6f, 1e-4);
        EXPECT_NEAR(group().alpha, 1, 1e-5);
        Advance(1);
        EXPECT_EQ(journal.size(), 2u) << "onshowed runs once";
        // Hiding without destruction keeps the popup for the next mode, and the following second
        // lets the exit finish.
        popup->Hide(nullptr, false);
        Advance(1);
    }
}

TEST_F(PopupBoxBaseTest, HideWithAutoDestroyRunsHookCallbackThenDestroys) {
    popup->Show(nullptr, PopupMode::ScaleOutbackWithAlpha);
    Advance(0.5f);
    journal.clear();
    engine::Ref<SceneObject> alive(object);

    popup->Hide(Note("onhide"), true);
    EXPECT_TRUE(SoundWasRequested("Common:close"));
    EXPECT_FALSE(group().blocksRaycasts);
    // The checks at 0.3 s and 0.4 s enclose the end of this exit, so hook, callback and
    // destruction all fall between them.
    Advance(0.3f);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(alive);
    Advance(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"hidedOver", "onhide"}));
    EXPECT_FALSE(alive) << "destroyed at the end of the frame that completed the hide";
}

TEST_F(PopupBoxBaseTest, HideWithoutAShowUsesTheScaleOutbackExit) {
    popup->Hide(Note("onhide"), false);
    // With no earlier show to set a mode, the exit takes about 0.6 s and shrinks the content to
    // 0.3. At 0.55 s it has not finished and the scale is still above 0.35.
    Advance(0.55f);
    EXPECT_TRUE(journal.empty());
    EXPECT_GT(content().localScale().x, 0.35f);
    Advance(0.1f);
    EXPECT_NEAR(content().localScale().x, 0.3f, 1e-4);
    EXPECT_EQ(journal, (std::vector<std::string>{"hidedOver", "onhide"}));
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(popup->mIsShowed);
}

TEST_F(PopupBoxBaseTest, ADelayedShowChangesNothingUntilItsTime) {
    // An unusual scale reveals a delayed show that sets its starting scale of 0.3 too early.
    content().SetLocalScale({2, 2, 2});
    popup->Show(0.5f, Note("onshowed"), PopupMode::ScaleOutback);
    Advance(0.45f);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(content().localScale().x, 2);
    EXPECT_FALSE(SoundWasRequested("Common:popup"));
    Advance(0.1f);
    EXPECT_TRUE(object->activeSelf());
    // The total of 1.2 s is past the delay of 0.5 s plus the 0.6 s show.
    Advance(0.65f);
    EXPECT_EQ(journal, (std::vector<std::string>{"showedOver", "onshowed"}));
}

TEST_F(PopupBoxBaseTest, ADelayedShowOfADestroyedPopupDoesNothing) {
    popup->Show(0.2f, Note("onshowed"), PopupMode::ScaleOutback);
    // The object goes while the delay is pending, so the delayed call must notice this and run
    // neither hook nor callback.
    engine::Object::Destroy(object);
    Advance(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PopupBoxBaseTest, RotateMoveShowEndsWhereTheContentWasAndHideEndsBelow) {
    // A resting place away from the origin shows that the movement is relative: the show starts at
    // 40 - 220 = -180 and returns to 40.
    content().SetLocalPosition({10, 40, 0});
    popup->Show(nullptr, PopupMode::RotateMoveWithAlpha);
    EXPECT_NEAR(content().localPosition().y, 40 - 220, 1e-4);
    // 355 degrees is a tilt of -5 degrees, which the show turns back to 0 and the hide restores.
    EXPECT_NEAR(content().localEulerAngles().z, 355, 1e-3);
    Advance(0.65f);
    EXPECT_NEAR(content().localPosition().y, 40, 1e-3);
    EXPECT_NEAR(content().localPosition().x, 10, 1e-3);
    EXPECT_NEAR(std::fmod(content().localEulerAngles().z + 360, 360), 0, 1e-2);

    popup->Hide(Note("onhide"), false);
    Advance(0.65f);
    EXPECT_NEAR(content().localPosition().y, 40 - 220, 1e-3);
    EXPECT_NEAR(content().localEulerAngles().z, 355, 1e-2);
    EXPECT_NEAR(group().alpha, 0, 1e-5);
    EXPECT_NEAR(maskAlpha(), 0, 1e-5);
    EXPECT_EQ(journal, (std::vector<std::string>{"showedOver", "hidedOver", "onhide"}));
}

TEST_F(PopupBoxBaseTest, AHideDuringAShowReplacesItAndTheShowNeverCompletes) {
    popup->Show(Note("onshowed"), PopupMode::ScaleOutback);
    // 0.2 s is well inside the 0.6 s show, so the hide meets a scale that is still changing.
    Advance(0.2f);
    const float scaleAtHide = content().localScale().x;
    popup->Hide(Note("onhide"), false);
    engine.Step(toolkittest::kStep);
    EXPECT_LT(std::abs(content().localScale().x - scaleAtHide), 0.1f)
        << "the exit starts from the current scale";
    // The show would have ended during this second, so the missing "showedOver" and "onshowed"
    // prove that it was dropped and not just delayed.
    Advance(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"hidedOver", "onhide"}));
    EXPECT_NEAR(content().localScale().x, 0.3f, 1e-4);
}

TEST_F(PopupBoxBaseTest, AnimatorModeWaitsForTheAnimationEvents) {
    auto* animator = object->AddComponent<engine::StateAnimator>();
    animator->SetEnabled(false);

    popup->Show(Note("first"), PopupMode::Animator);
    // One callback is held at a time, so "first" is lost and never reaches the journal.
    popup->Show(Note("onshowed"), PopupMode::Animator);  // replaces the pending callback
    EXPECT_TRUE(animator->enabled());
    // Well beyond the length of the timed modes, which shows that no timer completes this one.
    Advance(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(popup->mIsShowed);
    EXPECT_EQ(maskAlpha(), 1) << "the mask is left to the animation";

    // Sent by hand in place of an event in the animation. It runs the hook and the held callback,
    // then clears the pending state, so a repeat has no effect.
    object->SendMessage("EnterAnimatorCallBack");
    EXPECT_EQ(journal, (std::vector<std::string>{"showedOver", "onshowed"}));
    object->SendMessage("EnterAnimatorCallBack");  // nothing pending any more
    EXPECT_EQ(journal.size(), 2u);

    popup->Hide(Note("onhide"), false);
    // The object stays active until the exit message arrives, since the exit animation still has
    // to play on it.
    EXPECT_TRUE(object->activeSelf());
    object->SendMessage("ExitAnimatorCallBack");
    EXPECT_EQ(journal, (std::vector<std::string>{"showedOver", "onshowed", "hidedOver", "onhide"}));
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(PopupBoxBaseTest, MissingChildrenAreAuthoringErrors) {
    SceneObject* bare = Widget("Bare", root);
    // The missing children are reported as soon as the component is added, and the popup is still
    // hidden as usual.
    auto* broken = bare->AddComponent<JournalPopup>();
    broken->journal = &journal;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Need a content in the gameobject!"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Need a mask in the gameobject!"));
    EXPECT_FALSE(bare->activeSelf());

    for (PopupMode mode :
         {PopupMode::ScaleOutbackWithAlpha, PopupMode::RotateMoveWithAlpha, PopupMode::Animator}) {
        // Cleared for each mode, so an error logged for the previous one cannot satisfy the check.
        log.Clear();
        broken->Show(Note("onshowed"), mode);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Need ContentWidget!!!!"))
            << static_cast<int>(mode);
    }
    broken->Show(Note("onshowed"), PopupMode::ScaleOutback);
    // Longer than a normal ScaleOutback show, so the empty journal means that without content
    // neither the hook nor the callback runs.
    Advance(1.5f);
    EXPECT_TRUE(journal.empty());
}
