// F11 and Alt+Enter, however quickly typed, switch the full display and keep the choice.
#include <vector>

#include "AppWorld.h"
#include "app/FullscreenSwitch.h"
#include "engine/Screen.h"
#include "engine/data/Prefs.h"
#include "engine/ui/UiEventSystem.h"

namespace apptest {
namespace {

using engine::Key;
using engine::KeyInput;
using Frames = std::vector<std::vector<KeyInput>>;  // the key events that arrive before each frame

class FullscreenSwitchTest : public AppWorld {
  protected:
    // Queues all events of one entry before stepping a single frame, so keys listed together are
    // seen by the same frame and keys in separate entries by successive frames.
    void Play(const Frames& frames) {
        for (const std::vector<KeyInput>& frame : frames) {
            for (const KeyInput& input : frame) engine::UiEventSystem::Current().QueueKey(input);
            Step();
        }
    }
};

// The cases differ in how presses and releases fall into frames. Alt counts if it was down when
// Enter was pressed, even if both are released within that frame.
TEST_F(FullscreenSwitchTest, EveryWayOfTypingTheKeysSwitchesOnceAndIsKept) {
    const KeyInput altDown{Key::Alt, true}, altUp{Key::Alt, false};
    const KeyInput enterDown{Key::Enter, true}, enterUp{Key::Enter, false};
    struct Case {
        const char* name;
        Frames frames;
        bool switches;
    };
    const Case cases[] = {
        {"F11", {{{Key::F11, true}}, {{Key::F11, false}}}, true},
        {"Alt+Enter held over frames", {{altDown}, {enterDown}, {enterUp}, {altUp}}, true},
        {"Alt+Enter within one frame", {{altDown, enterDown, enterUp, altUp}}, true},
        {"Alt, then Enter with Alt's release", {{altDown}, {enterDown, enterUp, altUp}}, true},
        {"Enter alone", {{enterDown}, {enterUp}}, false},
        {"Enter after Alt was let go", {{altDown}, {altUp}, {enterDown, enterUp}}, false},
    };
    FullscreenSwitch::Create();
    Step();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The display state carries over from case to case, so the expectation is relative to the
        // state just before the keys.
        const bool before = engine::Screen::fullScreen();
        Play(test.frames);
        Step();
        EXPECT_EQ(engine::Screen::fullScreen(), test.switches ? !before : before);
        // The default -1 equals neither 1 nor 0, so a choice that was not stored fails the check.
        EXPECT_EQ(engine::Prefs::GetInt(FullscreenSwitch::kPreferenceKey, -1),
                  engine::Screen::fullScreen() ? 1 : 0)
            << "the choice is stored as it is shown";
    }
}

}  // namespace
}  // namespace apptest
