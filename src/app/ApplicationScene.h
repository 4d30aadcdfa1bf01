#pragma once
// The game's application root, on the first scene: prepares the device, plays the title sound,
// brings the content bundles up to date (packaged copy, then the content server), reads the level
// range, installs the script overrides, and 3 s later opens "GameCore". For the life of the process
// it reports a login on every focus gain and a logout with the seconds since then on every loss.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/WApplication.h"

class ApplicationScene : public WApplication {
  public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    // How far the start-up has come, for the title screen.
    enum class StartupStage { CopyingPackaged, CheckingServer, OpeningGame };

    static constexpr const char* Game_SCENE_NAME = "GameCore";
    static constexpr float SPLASH_WAIT_TIME = 3.0f;
    // The content server's bundle directory (a setting, ending in "/"); empty without a server.
    static std::string GAMELEVEL_URL();

    ApplicationScene();
    ~ApplicationScene() override;

    void ApplicationDidEnterBackground() override;
    void ApplicationWillEnterForeground() override;
    void OnApplicationFocus(bool focus) override;

    // The sound player's clip prefix.
    void Initialize();
    void LoadFirstScene();
    // Scene data may call it: stretches the named object vertically with a little overshoot.
    void ShowPemmogame(const std::string& icon, float scaleY);

    // Where "now" comes from for the online time (tests steer it).
    void SetWallClock(WallClock clock) { mWallClock = std::move(clock); }
    const std::optional<std::chrono::system_clock::time_point>& loginTime() const { return mLoginTime; }
    StartupStage startupStage() const { return mStage; }

  protected:
    void SuperOnAwake() override;

  private:
    void OnLocalCopyFinished(bool success);
    void OnServerUpdateFinished(bool success);
    void InstallScriptOverrides();
    void ReportLogin();
    void ReportLogout();

    StartupStage mStage = StartupStage::CopyingPackaged;
    std::optional<std::chrono::system_clock::time_point> mLoginTime;
    WallClock mWallClock = [] { return std::chrono::system_clock::now(); };
};
