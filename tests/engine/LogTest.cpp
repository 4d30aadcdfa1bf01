/*
 * Checks that nested log captures each record the lines written during their own lifetime,
 * whatever the level.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(LogCaptureTest, NestedCapturesSeeEveryLineTheirLifetimeCovers) {
    engine::Log::SetPrinting(false);
    engine::LogCapture outer;
    engine::Log::Info("before inner");
    {
        engine::LogCapture inner;
        engine::Log::Error("行列不能小于1");
        EXPECT_TRUE(inner.Contains(engine::LogLevel::Error, "行列不能小于1"));
        EXPECT_FALSE(inner.Contains("before inner"));
    }
    engine::Log::Warning("after inner");
    EXPECT_EQ(outer.Entries().size(), 3u);
    // The text was logged as an error, so a search at Info level does not find it.
    EXPECT_FALSE(outer.Contains(engine::LogLevel::Info, "行列"));
    engine::Log::SetPrinting(true);
}

}  // namespace
