#pragma once
// The game in the page: the session, the canvas and the sound output, with the session's frames
// run by the browser's animation frames until the game quits or the replay ends; a replay's outcome
// goes to the page title and the console.
#include <memory>

#include "app/GameSession.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebPage.h"

class WebGame {
  public:
    static constexpr int kWidth = GameSession::kHeadlessWidth;
    static constexpr int kHeight = GameSession::kHeadlessHeight;

    // Opens `firstScene`; false (with `error`) when it is not part of the build.
    static bool Start(std::unique_ptr<GameSession> session, bool reportsScript, const std::string& firstScene,
                      std::string& error);

  private:
    WebGame(std::unique_ptr<GameSession> session, bool reportsScript);
    static void Frame(void* game);
    // False once the game is over.
    bool Step();
    void End();

    std::unique_ptr<GameSession> session_;
    bool reportsScript_;
    engine::WebCanvas canvas_;
    engine::WebBackend backend_;
    engine::PrefsSaveWatcher prefsSaves_;
    double lastFrame_ = 0;  // when the game last stepped
    bool idled_ = false;    // browser frames went by without a step since
    bool shown_ = false;
};
