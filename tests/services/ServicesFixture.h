#pragma once
// A fresh data folder, preference store and settings per test, and an engine to run routines on.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "engine/data/Settings.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetPrinting(false);
        engine::Paths::SetPersistentDataPath(folder_.Path());
        engine::Prefs::Close();
        engine::Settings::SetCurrent(engine::Settings());
    }
    void TearDown() override {
        engine::Prefs::Close();
        engine::Settings::SetCurrent(engine::Settings());
        engine::Paths::ResetOverrides();
        engine::Log::SetPrinting(true);
    }

    void UseSettings(const std::string& json) {
        engine::Settings::SetCurrent(engine::Settings::FromJson(json, "test"));
    }

    // Runs frames until `done` holds; false after the wall-clock wait limit.
    bool StepUntil(const std::function<bool()>& done) {
        return testing_support::StepUntil([this] { engine_.Step(0.016f); }, done);
    }

    testing_support::TempFolder folder_;
    engine::Engine engine_;
};
