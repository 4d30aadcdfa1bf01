// zorbly: the game. Windowed by default; --headless runs the same game without a window or sound
// device, --play-script replays commands against it.
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WindowedRun.h"
#include "app/GameSession.h"
#include "app/PlayScript.h"
#include "app/ProgramOptions.h"
#include "scenes/AppScenes.h"
#include "scenes/EditorScene.h"
#include "scenes/GameCoreScene.h"

namespace {

void RegisterScenes() {
    RegisterAppScenes();
    RegisterGameCoreScene();
    RegisterEditorScene();
}

void StopOnSignal(int) {
    GameSession::RequestStop();
}

int Report(const std::string& problem, int exitCode) {
    std::fprintf(stderr, "zorbly: %s\n", problem.c_str());
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    std::optional<ProgramOptions> options = ProgramOptions::Parse(arguments, error);
    if (!options) return Report(error, 2);
    if (options->help) {
        std::fputs(ProgramOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("zorbly %s\n", ZORBLY_VERSION);
        return 0;
    }
    std::optional<PlayScript> script;
    if (!options->playScript.empty()) {
        script = PlayScript::Load(options->playScript, error);
        if (!script) return Report(error, 2);
    }
    // Start-up problems first: the player sees that one line and nothing else.
    if (!GameSession::Prepare(*options, error)) return Report(error, 2);
    std::unique_ptr<engine::SdlWindow> window;
    if (!options->headless) {
        window = OpenGameWindow(error);
        if (!window) return Report(error, 2);
    }
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);

    GameSession session(*options, std::move(script), RegisterScenes);
    const std::string firstScene = options->editor ? kEditorScene : kFirstSceneName;
    std::optional<WindowedRun> windowed;
    if (window) windowed.emplace(session, *window);
    // The editor reads the content bundles without the start-up sequence: it waits for the packaged copy.
    if (!session.Open(firstScene, error, options->editor)) return Report(error, 1);
    const int result = windowed ? windowed->Run() : session.RunHeadless();
    if (!session.failure().empty()) Report(session.failure(), result);
    if (windowed) {
        // A closed window ends the game at once: it vanishes first, and reports still in flight are
        // dropped with the rest of the teardown.
        windowed.reset();
        window.reset();
        session.EndProcess(result);
    }
    return result;
}
