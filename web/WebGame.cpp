#include "WebGame.h"

#include <emscripten.h>

#include <algorithm>

#include "ScriptReport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "platform/web/WebAudioDevice.h"

namespace {

// A frame time above this (a stalled or hidden tab) is clamped, so the game does not jump ahead.
constexpr double kLongestFrameSeconds = 0.1;
// Nothing moved meanwhile, so only timers see the wait; as on the desktop.
constexpr double kLongestIdleSeconds = 1.0;

}  // namespace

WebGame::WebGame(std::unique_ptr<GameSession> session, bool reportsScript)
    : session_(std::move(session)),
      reportsScript_(reportsScript),
      canvas_(kWidth, kHeight),
      backend_(session_->engine(), canvas_),
      prefsSaves_((engine::Paths::PersistentDataPath() / engine::Prefs::kFileName).string()) {
    engine::AudioSystem::Current().SetDevice(
        std::make_unique<engine::WebAudioDevice>(engine::AudioSystem::kSampleRate));
}

bool WebGame::Start(std::unique_ptr<GameSession> session, bool reportsScript, const std::string& firstScene,
                    std::string& error) {
    auto* game = new WebGame(std::move(session), reportsScript);
    if (!game->session_->Open(firstScene, error)) {
        delete game;
        return false;
    }
    game->lastFrame_ = emscripten_get_now();
    // The browser's animation frames drive the loop; the game owns itself until it ends.
    emscripten_set_main_loop_arg(&WebGame::Frame, game, 0, false);
    return true;
}

void WebGame::Frame(void* game) {
    auto* self = static_cast<WebGame*>(game);
    if (self->Step()) return;
    emscripten_cancel_main_loop();
    self->End();
    delete self;
}

bool WebGame::Step() {
    const double now = emscripten_get_now();
    const double sinceStep = (now - lastFrame_) / 1000.0;
    if (!backend_.FrameDue(sinceStep, session_->SecondsUntilScriptStep())) {
        engine::AudioSystem::Current().Refill();  // the music plays on while the picture stands still
        idled_ = true;
        return true;
    }
    // After a still spell the whole of it counts, so scheduled work comes due.
    const double longest = idled_ ? kLongestIdleSeconds : kLongestFrameSeconds;
    const float dt = static_cast<float>(std::clamp(sinceStep, 0.0, longest));
    idled_ = false;
    lastFrame_ = now;
    if (!session_->BeforeFrame() || !backend_.RunFrame(session_->frames(), dt)) return false;
    if (!shown_) {
        shown_ = true;
        engine::WebPage::GameStarted();
    }
    prefsSaves_.AfterFrame();
    return true;
}

void WebGame::End() {
    engine::Prefs::Save();
    engine::WebPage::SaveDataFolder();
    if (reportsScript_) engine::WebPage::Report(ScriptReport::Outcome(session_->failure()));
}
