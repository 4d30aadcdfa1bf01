/*
 * These tests check that XMEventTrigger hands event-system calls on to its subscribers with its
 * own object as sender. Handlers append strings to one shared call list, so a single comparison
 * shows which of them ran, in what order and for which sender. The handler methods are called
 * directly and deliver before they return, so no frame has to be stepped. One test covers the
 * choice between the two click events; the other covers the sixteen remaining events in a single
 * pass.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "ui/XMEventTrigger.h"

using engine::SceneObject;

namespace {

class XMEventTriggerTest : public testing::Test {
  protected:
    // Must stay the first member: members are built in declaration order, and the object and its
    // trigger below are created while this engine exists.
    engine::Engine engine;
    SceneObject* button = SceneObject::Create("VoiceBtn");
    XMEventTrigger* trigger = button->AddComponent<XMEventTrigger>();
    std::vector<std::string> calls;
};

struct Listener {
    std::vector<std::string>* calls;
    void OnClick(SceneObject* sender, engine::PointerEventData&) {
        calls->push_back("full:" + sender->name());
    }
};

}  // namespace

TEST_F(XMEventTriggerTest, FullClickSubscribersHideTheSimpleOne) {
    Listener listener{&calls};
    // The simple subscriber is a fallback: it stays silent while OnPointerClickCallback has a
    // handler and runs once that list is empty.
    trigger->OnPointerClickSimple += [&] { calls.push_back("simple"); };
    trigger->OnPointerClickCallback += MakeHandler(&listener, &Listener::OnClick);
    trigger->OnPointerClickCallback += MakeHandler(&listener, &Listener::OnClick);  // twice runs twice
    engine::PointerEventData tap;
    trigger->OnPointerClick(tap);
    EXPECT_EQ(calls, (std::vector<std::string>{"full:VoiceBtn", "full:VoiceBtn"}));

    calls.clear();
    // Two additions are undone by two removals. Each MakeHandler call builds a new handler, so
    // removal depends on handlers with the same object and method comparing equal.
    trigger->OnPointerClickCallback -= MakeHandler(&listener, &Listener::OnClick);
    trigger->OnPointerClickCallback -= MakeHandler(&listener, &Listener::OnClick);
    trigger->OnPointerClick(tap);
    EXPECT_EQ(calls, (std::vector<std::string>{"simple"}));
}

TEST_F(XMEventTriggerTest, EveryEventNamesTheTriggerObjectAsSenderAndLeavesTheRecordAlone) {
    SceneObject* other = SceneObject::Create("Other");
    engine::PointerEventData pointer;
    // A different object is put in the record's press and drag fields, so a sender taken from the
    // record would show up as "Other" instead of "VoiceBtn".
    pointer.pointerPress = other;
    pointer.pointerDrag = other;
    engine::BaseEventData base;
    engine::AxisEventData axis;
    axis.moveDir = engine::MoveDirection::Up;

    auto onPointer = [&](const char* name) {
        // The name is captured by value because the outer lambda's parameter is gone when the
        // handler runs. The record is captured by reference so that its address can be compared: a
        // handler given another record adds ":copy" and fails the final comparison.
        return [this, name, &pointer](SceneObject* sender, engine::PointerEventData& data) {
            calls.push_back(std::string(name) + ":" + sender->name() + (&data == &pointer ? "" : ":copy"));
        };
    };
    auto onBase = [&](const char* name) {
        return [this, name](SceneObject* sender, engine::BaseEventData&) {
            calls.push_back(std::string(name) + ":" + sender->name());
        };
    };
    trigger->OnPointerEnterCallback += onPointer("enter");
    trigger->OnPointerExitCallback += onPointer("exit");
    trigger->OnDragCallback += onPointer("drag");
    trigger->OnDropCallback += onPointer("drop");
    trigger->OnPointerDownCallback += onPointer("down");
    trigger->OnPointerUpCallback += onPointer("up");
    trigger->OnScrollCallback += onPointer("scroll");
    trigger->OnInitializePotentialDragCallback += onPointer("potential");
    trigger->OnBeginDragCallback += onPointer("begin");
    trigger->OnEndDragCallback += onPointer("end");
    trigger->OnSelectCallback += onBase("select");
    trigger->OnDeselectCallback += onBase("deselect");
    trigger->OnUpdateSelectedCallback += onBase("update");
    trigger->OnSubmitCallback += onBase("submit");
    trigger->OnCancelCallback += onBase("cancel");
    trigger->OnMoveCallback += [this](SceneObject* sender, engine::AxisEventData& data) {
        // The direction is written as its integer value, so Up appears as the 1 in
        // "move:VoiceBtn:1".
        calls.push_back("move:" + sender->name() + ":" + std::to_string(int(data.moveDir)));
    };

    trigger->OnPointerEnter(pointer);
    trigger->OnPointerExit(pointer);
    trigger->OnDrag(pointer);
    trigger->OnDrop(pointer);
    trigger->OnPointerDown(pointer);
    trigger->OnPointerUp(pointer);
    trigger->OnScroll(pointer);
    trigger->OnInitializePotentialDrag(pointer);
    trigger->OnBeginDrag(pointer);
    trigger->OnEndDrag(pointer);
    trigger->OnSelect(base);
    trigger->OnDeselect(base);
    trigger->OnUpdateSelected(base);
    trigger->OnSubmit(base);
    trigger->OnCancel(base);
    trigger->OnMove(axis);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "enter:VoiceBtn", "exit:VoiceBtn", "drag:VoiceBtn", "drop:VoiceBtn", "down:VoiceBtn",
                         "up:VoiceBtn", "scroll:VoiceBtn", "potential:VoiceBtn", "begin:VoiceBtn",
                         "end:VoiceBtn", "select:VoiceBtn", "deselect:VoiceBtn", "update:VoiceBtn",
                         "submit:VoiceBtn", "cancel:VoiceBtn", "move:VoiceBtn:1"}));
    // After ten pointer events the record still holds its press and drag objects and is not marked
    // used, so passing an event on neither consumes nor edits it.
    EXPECT_EQ(pointer.pointerPress.get(), other);
    EXPECT_EQ(pointer.pointerDrag.get(), other);
    EXPECT_FALSE(pointer.used());
}
