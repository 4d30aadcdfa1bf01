#pragma once
// The scene "GameCore" on a headless 540 x 960 engine with the shipped content (the packaged
// ConfigData bundle of the build), the generated art, a fresh data folder and scripted ads. Input
// goes through the UI event system as pointer and key events, frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "board/level/Direction.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/InputEvents.h"
#include "play/MiniGame.h"
#include "sdk/ScriptedAdsService.h"
#include "support/TempFolder.h"
#include "ui/GameUtils.h"

namespace engine {
class FrameRenderer;
class Image;
}  // namespace engine

class PlayScreenTest : public testing::Test {
  protected:
    PlayScreenTest();
    ~PlayScreenTest() override;

    // Replaces the shipped ConfigData by one with this advertising configuration.
    void UseAdsConfig(const std::string& xml);
    void UseSettings(const std::string& json);
    // Stores the level, loads the scene and runs its first frames.
    void StartAtLevel(int level);

    void Frames(int count);
    void Seconds(float seconds);
    // Steps frames until `done` holds; false after `limit` seconds of game time.
    bool StepUntil(const std::function<bool()>& done, float limit = 10);
    // The same for what a loopback server answers on its own thread: bounded by wall time, since a
    // busy machine may need more of it than any number of quick frames takes.
    bool StepUntilServed(const std::function<bool()>& done);

    // A drag of `pixels` across the middle of the screen, in small steps.
    void Swipe(Direction direction, float pixels = 120);
    void Drag(engine::Vec2 from, engine::Vec2 by, int steps);
    void Key(engine::Key key);
    // A tap on the centre of the named control.
    void Tap(const std::string& name);
    // Waits until a move that started has ended.
    bool WaitForMoveEnd();
    // Plays the level's hint order by swipes (it solves the shipped levels).
    void PlayHintOrder();
    // The same, then waits until the next level is playable.
    void SolveByHints();
    bool IsPlayable() const;

    engine::SceneObject* Control(const std::string& name) const;
    bool Shown(const std::string& name) const;
    float MaskAlpha() const;
    std::string SpriteOf(const std::string& name) const;

    // The frame drawn after one more step (the renderer is attached on first use).
    const engine::Image& Render();

    engine::LogCapture log;
    testing_support::TempFolder folder;
    engine::Engine engine;
    sdk::ScriptedAdsService* ads = nullptr;
    MiniGame* game = nullptr;

  private:
    std::unique_ptr<engine::FrameRenderer> frames_;
};
