// zorbly in the browser: the same game as the desktop program, on the page's canvas. The page's
// start-up code (platform/web/page.js) passes the folders, the site's settings and a play script as
// the desktop command line. The level editor stays a desktop tool.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScriptReport.h"
#include "WebGame.h"
#include "app/PlayScript.h"
#include "app/ProgramOptions.h"
#include "engine/Log.h"
#include "scenes/AppScenes.h"
#include "scenes/GameCoreScene.h"

namespace {

void RegisterScenes() {
    RegisterAppScenes();
    RegisterGameCoreScene();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<ProgramOptions> options = ProgramOptions::Parse({argv + 1, argv + argc}, error);
    if (!options) {
        engine::Log::Error(error);  // the page's own arguments: a fault of the site, not of the player
        return 2;
    }
    const bool reportsScript = !options->playScript.empty();
    std::optional<PlayScript> script;
    if (reportsScript) {
        script = PlayScript::Load(options->playScript, error);
        if (!script) {
            engine::WebPage::Report(ScriptReport::Outcome(error));
            return 2;
        }
    }
    // A start-up problem (an unwritable data folder, a faulty settings.json) is one line.
    if (!GameSession::Prepare(*options, error)) {
        engine::Log::Error(error);
        if (reportsScript) engine::WebPage::Report(ScriptReport::Outcome(error));
        return 2;
    }
    auto session = std::make_unique<GameSession>(*options, std::move(script), RegisterScenes);
    if (WebGame::Start(std::move(session), reportsScript, kFirstSceneName, error)) return 0;
    engine::Log::Error(error);
    return 1;
}
