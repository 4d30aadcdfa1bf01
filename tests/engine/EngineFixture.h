#pragma once
// A headless engine per test, a quiet log the test can read, and a component that records its hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() { engine::Log::SetPrinting(false); }
    ~EngineTest() override { engine::Log::SetPrinting(true); }

    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) engine.Step(dt);
    }

    // Declared before the engine: they outlive it and see its teardown.
    engine::LogCapture log;
    Journal journal;
    engine::Engine engine;
};

// Writes "<object>.<hook>" to a journal for every hook the engine calls.
class Recorder : public engine::Cloneable<Recorder> {
  public:
    explicit Recorder(Journal* journal) : journal_(journal) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus" : "Blur"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

  private:
    void Note(const char* hook) { journal_->push_back(name() + "." + hook); }
    Journal* journal_;
};

}  // namespace enginetest
