/*
 * Opens the game window and the sound output, then alternates between running a frame and waiting
 * for the next one until the session or the window backend declines to go on.
 */
#include "WindowedRun.h"

#include "app/GameSession.h"
#include "engine/Log.h"
#include "engine/audio/AudioSystem.h"
#include "platform/SdlAudioDevice.h"
#include "platform/SdlRumble.h"
#include "play/Vibration.h"

namespace {

void OpenSoundOutput() {
    std::string error;
    auto device = engine::SdlAudioDevice::Open(engine::AudioSystem::kSampleRate, error);
    if (!device) {
        // A missing sound device is logged, not fatal.
        engine::Log::Info("no sound device, playing without sound (" + error + ")");
        return;
    }
    engine::AudioSystem::Current().SetDevice(std::move(device));
}

}  // namespace

std::unique_ptr<engine::SdlWindow> OpenGameWindow(std::string& error) {
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::Open(engine::WindowOptions{}, error);
    // The hint is added only when the error doesn't mention --headless already.
    if (!window && error.find("--headless") == std::string::npos)
        error += "; run with --headless to play without one";
    return window;
}

WindowedRun::WindowedRun(GameSession& session, engine::SdlWindow& window)
    : session_(session), backend_(session.engine(), window) {
    OpenSoundOutput();
    // A controller's rumble stands in for the phone's vibration; without one the board still shakes.
    Vibration::SetRumble([] { return engine::SdlRumble::Pulse(); });
}

int WindowedRun::Run() {
    // No wait precedes the first frame, so it gets a nominal step.
    float dt = 1.0f / 60;
    // When BeforeFrame returns false, RunFrame is not called.
    while (session_.BeforeFrame() && backend_.RunFrame(session_.frames(), dt))
        dt = backend_.WaitForNextFrame(session_.SecondsUntilScriptStep());
    return session_.exitCode();
}
