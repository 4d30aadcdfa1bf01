/*
 * Drives a popup menu through simulated taps and frames, then checks button positions, pictures,
 * stored switch values and event counts. Each menu test builds a small scene, taps a button at its
 * current place and lets frames run until the slide has finished, because taps are dropped while
 * it moves. The fixture redirects the preference store to a temporary folder and replaces the
 * rumble with a counter, so tests share no saved settings. A last test, outside the fixture,
 * covers vibration when no rumble is set.
 */
#include "play/PopupMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTestScene.h"
#include "engine/world/FrameRenderer.h"
#include "play/Vibration.h"
#include "sound/WJSound2D.h"
#include "support/TempFolder.h"
#include "ui/GameUtils.h"

namespace {

using engine::SceneObject;
using engine::Vec2;

// A menu in the middle of the screen: three row buttons (the share button first) and the two
// switches in the column, 120 units apart.
class PopupMenuTest : public testing::Test {
  protected:
    PopupMenuTest() {
        engine::Log::SetPrinting(false);
        engine::Paths::SetPersistentDataPath(data.Path());
        engine::Prefs::Close();
        engine::RegisterRenderAssets();
        engine::Resources::SetRoot(std::filesystem::path(ZORBLY_BINARY_DIR) / "Resources");
        Vibration::SetRumble([this] { return ++vibrations > 0; });
    }
    // The rumble lambda captures this fixture, so it has to be dropped before the fixture's
    // members go. This body also runs before the members are destroyed, so the store is closed
    // while its temporary folder still exists.
    ~PopupMenuTest() override {
        Vibration::SetRumble(nullptr);
        engine::Prefs::Close();
        engine::Paths::ResetOverrides();
        engine::Log::SetPrinting(true);
    }

    // The children are created before the PopupMenu component is added, and the spacing and event
    // handlers are set after it. A test may call this twice, but then has to destroy the first
    // menu, because the lookups go by name.
    PopupMenu& BuildMenu() {
        SceneObject* menu = ui.Panel("PopupMenu", {0, 0}, {100, 100});
        SceneObject* row = ui.Panel("H", {0, 0}, {0, 0}, menu);
        SceneObject* column = ui.Panel("V", {0, 0}, {0, 0}, menu);
        for (const char* name : {"ShareBtn", "Row2", "Row3"}) Button(name, row);
        ui.Panel("NotAButton", {0, 0}, {10, 10}, row);
        for (const char* name : {"VoiceBtn", "VibrateBtn"}) Button(name, column);
        Button("MianBtn", menu);
        PopupMenu* popup = menu->AddComponent<PopupMenu>();
        popup->buttonPosition = {120, 120};
        popup->OnMenuOpen += [this] { ++opened; };
        popup->OnMenuClose += [this] { ++closed; };
        return *popup;
    }
    static void Button(const char* name, SceneObject* parent) {
        SceneObject* button = SceneObject::Create(name, &parent->transform());
        button->AddComponent<engine::UiRect>()->SetSize({90, 90});
        button->AddComponent<engine::UiImage>();
        button->AddComponent<engine::UiButton>();
    }
    // Hidden objects too.
    SceneObject* Find(const char* name) {
        return GameUtils::FindGameObjectByNameInAllChildren(ui.root, name);
    }
    std::string Picture(const char* name) {
        auto& sprite = Find(name)->GetComponent<engine::UiImage>()->sprite();
        return sprite ? sprite->Name() : "";
    }
    Vec2 Local(const char* name) {
        engine::Vec3 p = Find(name)->transform().localPosition();
        return {p.x, p.y};
    }
    // Taps the centre of a button where it is now (UI units from the screen's centre).
    void Tap(const char* name) {
        // The world position has its origin at a screen corner and the click at the centre, hence
        // the subtraction of 270 and 480. With the menu at the centre, an opened share button lies
        // at world x 150 and is clicked at -120.
        ui.Click(
            Vec2{Find(name)->transform().position().x - 270, Find(name)->transform().position().y - 480});
    }
    // Steps whole frames of a sixtieth of a second, so Wait(0.4f) runs about 24 of them; float
    // rounding can add one.
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) ui.Frame();
    }

    // Declared before the scene, so it is destroyed after it: members go in reverse order.
    testing_support::TempFolder data;
    UiTestScene ui;
    int vibrations = 0;
    int opened = 0;
    int closed = 0;
};

TEST_F(PopupMenuTest, AFreshInstallShowsSoundAndVibrationOn) {
    BuildMenu();
    EXPECT_EQ(Picture("VoiceBtn"), "btn_sound");
    EXPECT_EQ(Picture("VibrateBtn"), "btn_shake");
    EXPECT_FALSE(Find("VoiceBtn")->activeSelf());  // options rest hidden under the main button
}

TEST_F(PopupMenuTest, TheRowFansOutOneSpacingPerButtonAndComesBackHidden) {
    PopupMenu& menu = BuildMenu();
    Tap("MianBtn");
    Wait(0.4f);
    EXPECT_TRUE(menu.isOpen);
    EXPECT_EQ(opened, 1);
    // A button's offset is its place in the list, counted from one, times the spacing: the third
    // row button rests at 3 * -120 = -360. The row grows to the left and the column upwards.
    EXPECT_FLOAT_EQ(Local("ShareBtn").x, -120);
    EXPECT_FLOAT_EQ(Local("Row2").x, -240);
    EXPECT_FLOAT_EQ(Local("Row3").x, -360);
    EXPECT_FLOAT_EQ(Local("VoiceBtn").y, 120);
    EXPECT_FLOAT_EQ(Local("VibrateBtn").y, 240);

    Tap("MianBtn");
    Wait(0.4f);
    EXPECT_FALSE(menu.isOpen);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Find("ShareBtn")->activeSelf());
    EXPECT_TRUE(Find("NotAButton")->activeSelf());  // children without a button are left alone
}

TEST_F(PopupMenuTest, TheVibrationSwitchPersistsAndBuzzesWhenTurnedOn) {
    BuildMenu();
    Tap("MianBtn");
    Wait(0.4f);
    Tap("VibrateBtn");
    // The stored value runs against its key's name: 1 goes with the "off" picture and 0 with
    // vibration on, which is also what an empty store gives.
    EXPECT_EQ(engine::Prefs::GetInt("VibrateEnable", 0), 1);
    EXPECT_EQ(vibrations, 0);
    EXPECT_EQ(Picture("VibrateBtn"), "btn_shakeOff");
    Tap("VibrateBtn");
    EXPECT_EQ(engine::Prefs::GetInt("VibrateEnable", 0), 0);
    EXPECT_EQ(vibrations, 1);
    EXPECT_EQ(Picture("VibrateBtn"), "btn_shake");
}

TEST_F(PopupMenuTest, TheSoundSwitchMutesAndSurvivesARestart) {
    BuildMenu();
    Tap("MianBtn");
    Wait(0.4f);
    Tap("VoiceBtn");
    EXPECT_TRUE(WJSound2D::Mute());
    EXPECT_EQ(Picture("VoiceBtn"), "btn_soundOff");

    engine::Prefs::Close();  // a restart reads the store file again
    // Destroyed at once rather than at a later frame, so that Find cannot return a button of the
    // old menu once the second one is built.
    engine::Object::DestroyNow(Find("PopupMenu"));
    BuildMenu();
    EXPECT_EQ(Picture("VoiceBtn"), "btn_soundOff");
}

// The open flag is already set while the buttons still move. A second tap at 0.1 s would clear it
// if it were accepted, and the sound tap at 0.2 s must not mute. By 0.4 s the slide is over and
// the same tap works.
TEST_F(PopupMenuTest, TapsDuringAnAnimationAreIgnored) {
    PopupMenu& menu = BuildMenu();
    Tap("MianBtn");
    Wait(0.1f);
    Tap("MianBtn");  // still opening
    EXPECT_TRUE(menu.isOpen);
    Wait(0.1f);
    Tap("VoiceBtn");
    EXPECT_FALSE(WJSound2D::Mute());
    Wait(0.2f);
    Tap("VoiceBtn");
    EXPECT_TRUE(WJSound2D::Mute());
}

// The play screen closes the menu on a swipe, which may come while it is still opening.
TEST_F(PopupMenuTest, ACloseDuringTheOpeningTakesOverAtOnce) {
    PopupMenu& menu = BuildMenu();
    Tap("MianBtn");
    Wait(0.1f);
    menu.Close();
    // The row opens towards negative x, so the negated value is the distance from the main button.
    // It may only shrink, apart from a small rounding allowance.
    float farthest = -Local("Row3").x;
    for (int frame = 0; frame < 15; ++frame) {  // 0.25 s: the opening would end in this stretch
        ui.Frame();
        const float now = -Local("Row3").x;
        EXPECT_LE(now, farthest + 1e-3f) << "frame " << frame << ": heading home, never back out";
        farthest = now;
    }
    // Only 0.25 s have passed since Close. An accepted tap would reopen the menu and set the flag.
    Tap("MianBtn");  // the closing still runs: input stays off
    EXPECT_FALSE(menu.isOpen);
    Wait(0.2f);
    EXPECT_FLOAT_EQ(Local("Row3").x, 0);
    EXPECT_FALSE(Find("Row3")->activeSelf());
    Tap("MianBtn");
    EXPECT_TRUE(menu.isOpen);
}

TEST_F(PopupMenuTest, ClosingAClosedMenuDoesNothing) {
    PopupMenu& menu = BuildMenu();
    EXPECT_EQ(PopupMenu::Current.get(), &menu);
    menu.Close();
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(menu.isOpen);
}

// Positions follow the remaining list, not the original order: with the share button gone, Row2
// moves from -240 to -120. An unknown name removes nothing, leaving two row buttons and two column
// buttons; the child without a button is not counted.
TEST_F(PopupMenuTest, ARemovedButtonLeavesItsPlaceToTheNext) {
    PopupMenu& menu = BuildMenu();
    menu.RemoveBtn("ShareBtn");
    ui.Frame();
    menu.OpenMenu();
    Wait(0.4f);
    EXPECT_EQ(menu.hListBtn.size(), 2u);
    EXPECT_FLOAT_EQ(Local("Row2").x, -120);
    menu.RemoveBtn("Nowhere");
    EXPECT_EQ(menu.hListBtn.size() + menu.vListBtn.size(), 4u);
}

TEST(VibrationTest, WithoutARumbleTheBoardViewShakesAndComesHome) {
    UiTestScene ui;
    Vibration::SetRumble(nullptr);
    SceneObject* board = SceneObject::Create("LevelInfo");
    // A start away from the origin on each axis shows that the shake returns to where it began and
    // not to zero. After two frames (0.1 s) x must be off its start, and ten more (0.6 s in total)
    // must bring it back.
    board->transform().SetLocalPosition({1, 2, 3});
    Vibration::Vibrate();
    ui.Frame(0.05f);
    ui.Frame(0.05f);
    EXPECT_NE(board->transform().localPosition().x, 1);
    for (int i = 0; i < 10; ++i) ui.Frame(0.05f);
    EXPECT_FLOAT_EQ(board->transform().localPosition().x, 1);
    EXPECT_FLOAT_EQ(board->transform().localPosition().z, 3);
}

}  // namespace
