#pragma once
// One run of the game program without its window: the folders and settings of the command line,
// the engine with its renderer and UI, the registered scenes, the replay script, and the headless
// frame loop. The windowed program drives the same session from its own loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/PlayScript.h"
#include "app/PlayScriptRunner.h"
#include "app/ProgramOptions.h"
#include "engine/Engine.h"

namespace engine {
class FrameRenderer;
}

class GameSession {
  public:
    using SceneRegistration = std::function<void()>;

    static constexpr int kHeadlessWidth = 540;
    static constexpr int kHeadlessHeight = 960;
    static constexpr float kHeadlessFrameTime = 1.0f / 60;

    // Applies the log and folder options, checks the data folder and reads the settings; false, with
    // `error` set to one line, when the run cannot start. Called once before a session is made.
    static bool Prepare(const ProgramOptions& options, std::string& error);
    // Starts the engine with the prepared folders and settings.
    GameSession(const ProgramOptions& options, std::optional<PlayScript> script,
                const SceneRegistration& registerScenes);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Opens `firstScene`; false (with `error`) when it is not registered. A scene that reads the
    // content bundles without the start-up (the editor) asks for the packaged copy to be made first.
    bool Open(const std::string& firstScene, std::string& error, bool afterPackagedCopy = false);
    // Feeds the replay script before a frame; false once the program should end.
    bool BeforeFrame();
    // Real seconds until the replay script needs a frame (infinity without one).
    double SecondsUntilScriptStep() const;
    // 0, or 1 when the replay failed (failure() says why).
    int exitCode() const { return failure_.empty() ? 0 : 1; }
    const std::string& failure() const { return failure_; }

    // Steps fixed frames until the game quits, the replay ends or a stop is requested.
    int RunHeadless();
    // Saves the progress and ends the process with `exitCode` without the remaining teardown (requests in
    // flight, the sound device, worker threads).
    [[noreturn]] void EndProcess(int exitCode);
    // Safe from a signal handler: the loop ends before its next frame.
    static void RequestStop();

    engine::Engine& engine() { return engine_; }
    engine::FrameRenderer& frames() { return *frames_; }

  private:
    static void ApplyFolders(const ProgramOptions& options);

    engine::Engine engine_;
    std::unique_ptr<engine::FrameRenderer> frames_;
    std::optional<PlayScriptRunner> runner_;
    std::string failure_;
};
