/*
 * Checks the snapshot popup from set-up through showing, button presses and closing. The fixture
 * builds the object tree the popup looks for, then puts the press receiver and the popup on the
 * same object. A press goes from the pointer through the popup to a method named by text on the
 * target object, which by default is that same object. The ends of the enter and exit animations
 * are sent by hand as messages, so a test has to show a picture before tapping and send the exit
 * message before expecting things hidden.
 */
#include "ui/toolkit/WSnapshot.h"

#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "ui/GameUtils.h"
#include "ui/toolkit/Snapshot.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

const char* const kButtons[] = {"ButtonClose", "ButtonShare", "ButtonEmail", "ButtonPhotos", "ButtonShow"};

// Takes forwarded names under a method name of its own.
class NameRecorder : public engine::Cloneable<NameRecorder>, public TextMessageTarget {
  public:
    // Presses are delivered by method name, so the method has to be registered under the text that
    // a test later puts in ButtonClickTargetMethod.
    NameRecorder() { RegisterTextMethod("OnPressed", &NameRecorder::OnPressed); }
    void OnPressed(const std::string& name) { names.push_back(name); }
    std::vector<std::string> names;
};

class WSnapshotTest : public toolkittest::ToolkitTest {
  protected:
    WSnapshotTest() {
        object = SnapshotObject();
        receiver = object->AddComponent<Snapshot>();
        receiver->OnClickClose += [this] { ++closeEvents; };
        popup = object->AddComponent<WSnapshot>();
    }

    // The popup template: a 300 x 150 picture stretched to 300 x 300 by its scale, and a row of buttons
    // along the frame's bottom.
    SceneObject* SnapshotObject() {
        SceneObject* snapshot = PopupObject("Snapshot");
        SceneObject* content = &snapshot->transform().Find("content")->sceneObject();
        SceneObject* frame = Widget("SnapshotBg", content, {320, 320});
        Widget("SnapTexture", frame, {300, 150})->transform().SetLocalScale({1, 2, 1});
        // The centres run from -120 to 120 in steps of 60. Buttons 40 wide leave gaps of 20, so a
        // tap on one centre cannot touch its neighbour.
        float x = -120;
        for (const char* name : kButtons) {
            Widget(name, frame, {40, 40}, {x, -140});
            x += 60;
        }
        return snapshot;
    }

    // The path must exist below the popup, because the result is dereferenced at once.
    engine::Transform& Part(const char* path) const { return *object->transform().Find(path); }

    // Shows a picture and lets the enter animation end.
    void ShowPicture(int width, int height) {
        popup->ShowSnapshot(std::make_shared<engine::Texture>(width, height), fixed);
        // Stands for the message at the end of the enter animation, so the tests need not wait for
        // it.
        object->SendMessage("EnterAnimatorCallBack");
    }

    void Tap(const char* button) {
        // The position is read at the time of the tap, after the frame has been stretched, and
        // serves directly as a screen point because one unit is one pixel.
        const Vec3 at = Part((std::string("content/SnapshotBg/") + button).c_str()).position();
        for (engine::PointerPhase phase : {engine::PointerPhase::Down, engine::PointerPhase::Up}) {
            engine::PointerInput input;
            input.phase = phase;
            input.position = {at.x, at.y};
            engine::UiEventSystem::Current().QueuePointer(input);
            engine.Step(toolkittest::kStep);
        }
    }

    SceneObject* object = nullptr;
    Snapshot* receiver = nullptr;
    WSnapshot* popup = nullptr;
    int closeEvents = 0;
    // Handed over next to the picture and later compared by pointer, so the popup has to keep this
    // very texture.
    std::shared_ptr<engine::Texture> fixed = std::make_shared<engine::Texture>(4, 4);
};

}  // namespace

TEST_F(WSnapshotTest, SetUpHidesEverythingAndIsNotCountedAsAPopupBox) {
    EXPECT_EQ(PopupBoxBase::PopupCount, 0);
    EXPECT_EQ(WSnapshot::Current, popup);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(Part("mask").sceneObject().activeSelf());
    EXPECT_FALSE(Part("content/SnapshotBg").sceneObject().activeSelf());
    EXPECT_EQ(popup->ButtonClickTarget, object);
    EXPECT_EQ(popup->ButtonClickTargetMethod, "OnSnapshotButtonClick");
}

TEST_F(WSnapshotTest, TheFrameStretchesToThePictureAndTheButtonsKeepTheirShape) {
    // The picture's ratio 200 / 100 over the area's 300 / 300 gives the frame an x scale of 2. The
    // buttons get 0.5 in x, and 2 x 0.5 = 1 keeps their shape.
    ShowPicture(200, 100);  // 2:1 in a 1:1 area
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(Part("mask").sceneObject().activeSelf());
    EXPECT_TRUE(Part("content/SnapshotBg").sceneObject().activeSelf());
    EXPECT_EQ(Part("content/SnapshotBg").localScale(), (Vec3{2, 1, 0}));
    for (const char* name : kButtons)
        EXPECT_EQ(Part((std::string("content/SnapshotBg/") + name).c_str()).localScale(), (Vec3{0.5f, 1, 1}));
    engine::UiImage* picture = popup->GetMainTexture();
    // The template's 300 x 150 with scale {1, 2, 1} has become a real size of 300 x 300 with scale
    // one, so it looks the same size as before.
    EXPECT_EQ(picture->rectTransform().size(), (Vec2{300, 300}));
    EXPECT_EQ(picture->rectTransform().anchorMin(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(picture->transform().localScale(), Vec3::One());
    EXPECT_EQ(popup->CurrentFixedTexture, fixed);
}

TEST_F(WSnapshotTest, TheCloseButtonHidesPlaysTheButtonSoundOnceAndRaisesClose) {
    // Seeded with a texture so that the null check after closing proves the popup cleared it.
    GameUtils::s_lastCSTexture = std::make_shared<engine::Texture>(8, 8);
    ShowPicture(100, 100);
    const int popupSound = Common::s_soundIds.at("Common:popup");

    Tap("ButtonClose");
    // Ids count up by one as sounds start. A second button sound would have moved the stored id
    // past popupSound + 1.
    EXPECT_EQ(Common::s_soundIds.at("Common:button"), popupSound + 1) << "one button sound";
    EXPECT_EQ(closeEvents, 1);
    EXPECT_TRUE(SoundWasRequested("Common:close"));
    EXPECT_TRUE(object->activeSelf()) << "the exit animation is still playing";

    // Hiding waits for this message; until it comes the object stays active.
    object->SendMessage("ExitAnimatorCallBack");
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(Part("mask").sceneObject().activeSelf());
    EXPECT_FALSE(Part("content/SnapshotBg").sceneObject().activeSelf());
    EXPECT_EQ(GameUtils::s_lastCSTexture, nullptr);
    EXPECT_TRUE(engine::Ref<WSnapshot>(popup)) << "closing does not destroy";
}

TEST_F(WSnapshotTest, TheShareButtonOnlyPlaysTheSound) {
    ShowPicture(100, 100);
    Tap("ButtonShare");
    EXPECT_TRUE(SoundWasRequested("Common:button"));
    EXPECT_EQ(closeEvents, 0);
    EXPECT_FALSE(SoundWasRequested("Common:close"));
    EXPECT_TRUE(Part("content/SnapshotBg").sceneObject().activeSelf());
}

TEST_F(WSnapshotTest, PressesGoToTheChosenReceiverWithTheExtraClickSound) {
    AddClip("Audio/extra", 0.5);
    // The clip has to be added before it can be loaded by its path.
    popup->ButtonClickAudioClip = engine::Resources::Load<engine::AudioClip>("Audio/extra");
    SceneObject* other = SceneObject::Create("Listener");
    auto* recorder = other->AddComponent<NameRecorder>();
    popup->ButtonClickTarget = other;
    popup->ButtonClickTargetMethod = "OnPressed";
    ShowPicture(100, 100);

    Tap("ButtonEmail");
    Tap("ButtonShow");
    EXPECT_EQ(recorder->names, (std::vector<std::string>{"ButtonEmail", "ButtonShow"}));
    EXPECT_FALSE(SoundWasRequested("Common:button")) << "the popup's own receiver was not asked";
    // The first sound after the popup's own is the extra clip, started by the first of the two
    // taps.
    auto extra = WJSound2D::FindEffect(Common::s_soundIds.at("Common:popup") + 1);
    ASSERT_TRUE(extra.has_value());
    EXPECT_EQ(extra->Source->clip()->Name(), "extra");

    // A method name the receiver has not registered must leave the names unchanged and log no
    // error. The log is cleared first so that earlier entries do not count.
    popup->ButtonClickTargetMethod = "NoSuchMethod";
    log.Clear();
    Tap("ButtonEmail");
    EXPECT_EQ(recorder->names.size(), 2u);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(WSnapshotTest, CurrentFollowsTheNewestLivingPopup) {
    SceneObject* second = SnapshotObject();
    auto* newer = second->AddComponent<WSnapshot>();
    EXPECT_EQ(WSnapshot::Current, newer);
    // The older popup goes first: its destruction must not clear Current, which by now points at
    // the newer one.
    engine::Object::DestroyNow(object);
    EXPECT_EQ(WSnapshot::Current, newer) << "an older popup leaves a newer one current";
    engine::Object::DestroyNow(second);
    EXPECT_EQ(WSnapshot::Current, nullptr);
}

TEST_F(WSnapshotTest, TheCloseButtonCanBeHidden) {
    popup->HideCloseBtn();
    EXPECT_FALSE(Part("content/SnapshotBg/ButtonClose").sceneObject().activeSelf());
    EXPECT_TRUE(Part("content/SnapshotBg/ButtonShare").sceneObject().activeSelf());
}
