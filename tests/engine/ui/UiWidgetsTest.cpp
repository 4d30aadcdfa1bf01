/*
 * Drives a button, a text field and a scroll view with queued pointer, key and text input, then
 * reads back their state. Input takes effect when a frame runs: the scene's helpers queue one
 * event and step the engine, while text and the wheel are queued by hand and need their own
 * Frame(). The scroll tests build on the widget fixture and add a viewport whose items record
 * which of them was clicked.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiTextField.h"

using namespace engine;

// Each test gets a new fixture object from gtest, so the engine, screen and canvas of the second
// base are built afresh and no selection or focus carries over.
class UiWidgetsTest : public testing::Test, public UiTestScene {};

TEST_F(UiWidgetsTest, ButtonClicksOnlyWhileInteractableAndShowsThePress) {
    SceneObject* object = Panel("Button", {0, 0}, {120, 60});
    auto* button = object->AddComponent<UiButton>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* image = object->GetComponent<UiImage>();

    // Press and Release each run a frame, so the pressed tint can be read while the pointer is
    // still down; the click is counted by the release.
    Press({0, 0});
    EXPECT_EQ(image->stateTint, button->colors.pressed);
    Release({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events().currentSelectedGameObject(), object);  // a pressed button takes the selection
    Key(Key::Enter);                                          // submit clicks the selected button
    EXPECT_EQ(clicks, 2);

    // The group sits on the button's own object and turns it off from there: the count stays at 2
    // and the tint becomes the disabled one.
    object->AddComponent<UiGroup>()->interactable = false;
    Click({0, 0});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(image->stateTint, button->colors.disabled);
}

TEST_F(UiWidgetsTest, TextFieldTypesEditsAndReportsTheEndOfEditing) {
    SceneObject* object = Panel("LevelList", {0, 0}, {200, 60});
    SceneObject* labelObject = SceneObject::Create("Text", &object->transform());
    auto* label = labelObject->AddComponent<UiLabel>();
    auto* field = object->AddComponent<UiTextField>();
    field->textComponent = label;
    field->contentType = UiContentType::IntegerNumber;
    field->characterLimit = 4;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& text) { ended.push_back(text); });

    Click({0, 0});
    ASSERT_TRUE(field->isFocused());
    events().QueueText("1a2");  // letters are not numbers
    Frame();
    EXPECT_EQ(field->text(), "12");
    // The caret now stands between 1 and 2. The minus is dropped because it would not be first,
    // and the 9 goes in at the caret, giving 192; Backspace then removes that 9.
    Key(Key::Left);
    events().QueueText("-9");  // a minus only goes first
    Frame();
    EXPECT_EQ(field->text(), "192");
    Key(Key::Backspace);
    EXPECT_EQ(field->text(), "12");
    // With "12" in the field and a limit of 4 there is room for two more characters, so 3 and 4 go
    // in after the 1 while 5 and 6 are dropped.
    events().QueueText("3456");
    Frame();
    EXPECT_EQ(field->text(), "1342");  // typed at the caret, four characters at most
    Key(Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(label->text, "1342");
    EXPECT_EQ(ended, (std::vector<std::string>{"1342"}));

    // Escape restores the text the edit started with; leaving the field ends an edit as well.
    Click({0, 0});
    // Escape reports an end of editing too, with the restored text; that is the second "1342" in
    // the list below.
    Key(Key::Backspace);
    Key(Key::Escape);
    EXPECT_EQ(field->text(), "1342");
    Click({0, 0});
    Key(Key::Backspace);
    // The field reaches only 30 units below the centre, so this click lands outside it and ends
    // the edit with "134".
    Click({0, -300});
    EXPECT_EQ(ended, (std::vector<std::string>{"1342", "1342", "134"}));
}

class UiScrollViewTest : public UiWidgetsTest {
  protected:
    // A 200 x 100 viewport over a 600 x 100 strip of six 100-unit items, scrolled horizontally.
    void SetUp() override {
        SceneObject* viewObject = Panel("Scroll", {0, 0}, {200, 100});
        viewObject->GetComponent<UiRect>()->clipChildren = true;
        scroll = viewObject->AddComponent<UiScrollView>();
        scroll->vertical = false;
        SceneObject* contentObject = SceneObject::Create("Content", &viewObject->transform());
        content = contentObject->AddComponent<UiRect>();
        // Anchor and pivot both sit at the left middle, so x = 0 puts the left edges together and
        // x = -(600 - 200) = -400 shows the right end.
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetSize({600, 100});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        for (int i = 0; i < 6; ++i) {
            SceneObject* item = Panel("Item" + std::to_string(i), {0, 0}, {100, 100}, contentObject);
            item->GetComponent<UiRect>()->SetAnchors({0, 0.5f}, {0, 0.5f});
            item->GetComponent<UiRect>()->SetAnchoredPosition({50.0f + 100 * i, 0});
            // The index is captured by value because the listener runs long after the loop
            // variable is gone.
            item->AddComponent<UiButton>()->onClick.AddListener([this, i] { clicked = i; });
        }
        Frame();
    }

    UiScrollView* scroll = nullptr;
    UiRect* content = nullptr;
    // -1 means that no item has been clicked.
    int clicked = -1;
};

TEST_F(UiScrollViewTest, NormalisedPositionMapsTheContentEnds) {
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    scroll->SetNormalizedPosition({1, 0});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -400);
    scroll->SetNormalizedPosition({0.5f, 0});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -200);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.5f);
}

TEST_F(UiScrollViewTest, DraggingScrollsWithoutClickingAndStopsAtTheEnds) {
    // The finger travels from 50 to -70, and the content follows by the full 120 units, including
    // the part moved before the drag was recognised.
    Press({50, 0});
    MoveTo({20, 0});
    MoveTo({-70, 0});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -120);
    MoveTo({-900, 0});  // far beyond the end: held at the right end
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -400);
    Release({-900, 0});
    EXPECT_EQ(clicked, -1);

    scroll->SetNormalizedPosition({0, 0});
    // Back at the start, item 0 spans -100 to 0 from the screen's centre, so -50 is its middle.
    Click({-50, 0});  // a tap on a visible item still clicks it
    EXPECT_EQ(clicked, 0);
}

TEST_F(UiScrollViewTest, AFlickKeepsMovingAndSlowsDown) {
    Press({90, 0});
    for (int step = 1; step <= 4; ++step) MoveTo({90.0f - 20 * step, 0});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -80);  // 20 units a frame under the finger
    Release({10, 0});
    float position = content->anchoredPosition().x;
    // The content moves left, so its velocity is negative; the sign is turned to compare plain
    // speeds.
    float speed = -scroll->velocity().x;
    EXPECT_LT(position, -80);  // the release frame already glides on
    EXPECT_GT(speed, 100);
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        EXPECT_LT(content->anchoredPosition().x, position);
        EXPECT_LT(-scroll->velocity().x, speed);
        position = content->anchoredPosition().x;
        speed = -scroll->velocity().x;
    }
    // The limit of 600 frames, ten seconds, makes a glide that never ends fail the next check
    // instead of hanging the test.
    for (int i = 0; i < 600 && scroll->velocity().x != 0; ++i) Frame();
    EXPECT_EQ(scroll->velocity().x, 0);
    EXPECT_GE(content->anchoredPosition().x, -400);
}

TEST_F(UiScrollViewTest, WheelScrollsAndTheViewportClipsHits) {
    PointerInput wheel;
    wheel.phase = PointerPhase::Scroll;
    wheel.position = Screen({0, 0});
    // A vertical wheel step moves this horizontal-only view: -1 shifts the content 40 units to the
    // left.
    wheel.scrollDelta = {0, -1};
    events().QueuePointer(wheel);
    Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -40);
    // Item 4 lies beyond the viewport's right edge: nothing there can be hit.
    EXPECT_EQ(events().Raycast(Screen({200, 0})), nullptr);
}
