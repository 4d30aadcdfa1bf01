/*
 * Exercises a key-value store of integers and texts kept as a JSON file, from plain reads to a
 * writer process killed at random moments. Save() replaces the file and keeps the one before it as
 * a previous copy, which the store turns to when the main file is damaged or gone. Recovery from
 * that copy is tested by saving twice, so that the two files hold different values and the value
 * read tells which one was used. A store also saves when it is destroyed, which is why inner
 * blocks and temporaries close it before the file is read again.
 */
#include "engine/data/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <fstream>
#include <random>
#include <thread>

#include "engine/Log.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefStore;

class PrefStoreTest : public ::testing::Test {
  protected:
    // Several tests provoke errors on purpose; LogCapture still sees them with printing off.
    void SetUp() override { engine::Log::SetPrinting(false); }
    void TearDown() override { engine::Log::SetPrinting(true); }

    fs::path File() const { return folder_.Path() / "prefs.json"; }
    static void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    testing_support::TempFolder folder_;
};

TEST_F(PrefStoreTest, ValuesReadBackAndAbsentOrOtherKindReadsAsFallback) {
    PrefStore store(File());
    EXPECT_EQ(store.GetInt("LevelID", 1), 1);
    EXPECT_EQ(store.GetString("GetUserID", "none"), "none");
    EXPECT_FALSE(store.HasKey("LevelID"));

    store.SetInt("LevelID", 7);
    store.SetString("name", "关闭");
    EXPECT_EQ(store.GetInt("LevelID", 1), 7);
    EXPECT_EQ(store.GetString("name"), "关闭");
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetString("LevelID", "x"), "x");

    store.SetString("LevelID", "now a text");
    EXPECT_EQ(store.GetInt("LevelID", 1), 1);
    store.DeleteKey("LevelID");
    EXPECT_FALSE(store.HasKey("LevelID"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("name"));
}

TEST_F(PrefStoreTest, SavedValuesSurviveReopening) {
    {
        PrefStore store(File());
        store.SetInt("max", INT32_MAX);
        store.SetInt("min", INT32_MIN);
        store.SetString("text", "I'm playing #Zorbly！");
        store.SetString("empty", "");
        store.SetInt("gone", 3);
        ASSERT_TRUE(store.Save());
        // The second save must drop the key from the file too, or the reopened store would bring
        // it back.
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Save());
    }
    PrefStore reopened(File());
    EXPECT_EQ(reopened.GetInt("max"), INT32_MAX);
    EXPECT_EQ(reopened.GetInt("min"), INT32_MIN);
    EXPECT_EQ(reopened.GetString("text"), "I'm playing #Zorbly！");
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST_F(PrefStoreTest, WritingTheValueAKeyHoldsSavesNothing) {
    // The previous copy serves as a write counter: the first save has no older file to keep, so
    // the copy appears with the second real write.
    PrefStore store(File());
    store.SetInt("LevelID", 4);
    store.SetString("name", "x");
    ASSERT_TRUE(store.Save());
    store.SetInt("LevelID", 4);
    store.SetString("name", "x");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(store.PreviousCopyFile()));  // the file was written once
    store.SetString("LevelID", "4");                     // the other kind is a change
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(fs::exists(store.PreviousCopyFile()));
    EXPECT_EQ(PrefStore(store.PreviousCopyFile()).GetInt("LevelID"), 4);
}

TEST_F(PrefStoreTest, UnsavedWritesAreSavedWhenTheStoreCloses) {
    { PrefStore(File()).SetInt("IsFirstRunMainScene", 0); }
    EXPECT_EQ(PrefStore(File()).GetInt("IsFirstRunMainScene", 1), 0);
}

// The file keeps the layout of a tab-indented JSON document, whatever the keys and texts hold.
TEST_F(PrefStoreTest, TheFileIsTabIndentedJson) {
    auto text = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    PrefStore store(File());
    // Setting and deleting a key leaves the store empty but changed, so the save still writes a
    // file, an empty object without a newline.
    store.SetInt("LevelID", 0);
    store.DeleteKey("LevelID");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(text(File()), "{}");
    store.SetInt("min", INT32_MIN);
    store.SetString("quote \" and \\", "tab\tline\nbell\x07");
    store.SetString("关卡", "I'm playing #Zorbly！");
    store.SetString("bad", std::string("a\xff", 2));
    ASSERT_TRUE(store.Save());
    const std::string saved = text(File());
    // nlohmann::json sorts object keys and dump(1, '\t') indents by one tab, so equality holds the
    // store to that key order, its escapes and raw UTF-8 as well as the indentation. The parse
    // would throw if the byte 0xff had reached the file unchanged.
    EXPECT_EQ(saved, nlohmann::json::parse(saved).dump(1, '\t')) << saved;
    EXPECT_EQ(PrefStore(File()).GetString("quote \" and \\"), "tab\tline\nbell\x07");
}

TEST_F(PrefStoreTest, TextThatIsNotUtf8DoesNotStopTheSave) {
    PrefStore store(File());
    store.SetString("bad", std::string("\xff\xfe", 2));
    store.SetInt("good", 5);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PrefStore(File()).GetInt("good"), 5);
}

TEST_F(PrefStoreTest, DamagedFileFallsBackToTheLastGoodCopy) {
    // A single unusable value condemns the whole file, even if the JSON is valid: 4294967296 is
    // 2^32, which does not fit a 32-bit integer, so the load goes to the copy instead of skipping
    // the key.
    const std::pair<const char*, std::string> damages[] = {
        {"truncated", "{\"LevelID\": 9, \"na"}, {"empty", ""},
        {"not json", "\x01\x02garbage"},        {"not an object", "[1, 2]"},
        {"fraction", "{\"LevelID\": 9.5}"},     {"out of range", "{\"LevelID\": 4294967296}"},
        {"other kind", "{\"LevelID\": true}"},
    };
    for (const auto& [name, damaged] : damages) {
        SCOPED_TRACE(name);
        fs::remove_all(folder_.Path());
        fs::create_directories(folder_.Path());
        {
            // After these two saves the main file holds 5 and the previous copy 4, so reading 4
            // below proves the copy was used.
            PrefStore store(File());
            store.SetInt("LevelID", 4);
            store.Save();
            store.SetInt("LevelID", 5);
            store.Save();
        }
        WriteText(File(), damaged);

        LogCapture log;
        PrefStore store(File());
        EXPECT_EQ(store.GetInt("LevelID", 1), 4);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged"));
        // The damaged file must not become the copy kept by the next save.
        store.SetInt("LevelID", 6);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PrefStore(store.PreviousCopyFile()).GetInt("LevelID"), 4);
    }
}

TEST_F(PrefStoreTest, DamagedFileWithoutGoodCopyStartsEmpty) {
    WriteText(File(), "{\"LevelID\": ");
    LogCapture log;
    PrefStore store(File());
    EXPECT_EQ(store.GetInt("LevelID", 1), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "starting empty"));
}

TEST_F(PrefStoreTest, FileMissingBetweenRenamesIsRestoredFromThePreviousCopy) {
    {
        PrefStore store(File());
        store.SetInt("LevelID", 3);
        store.Save();
        store.SetInt("LevelID", 4);
        store.Save();
    }
    // Stands for a crash after the old file was moved aside and before the new one took its name.
    // The 4 was only in the removed file, so 3 comes back.
    fs::remove(File());
    EXPECT_EQ(PrefStore(File()).GetInt("LevelID"), 3);
}

TEST_F(PrefStoreTest, FailedSaveIsReportedAndKeepsTheValues) {
    WriteText(folder_.Path() / "blocker", "a file where a folder is expected");
    // The parent of this path is a regular file, so no folder can be made there and the save has
    // to fail.
    PrefStore store(folder_.Path() / "blocker" / "prefs.json");
    store.SetInt("LevelID", 8);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot save preferences"));
    EXPECT_EQ(store.GetInt("LevelID"), 8);
}

// Child side of the crash test: saves a new generation in a loop and reports each one after Save()
// returned. Generation g holds counter g, text "value g" and slot (g % 8) = g.
[[noreturn]] void WriteGenerationsForever(const fs::path& file, int reportFd) {
    PrefStore store(file);
    // Continuing from the stored counter keeps generations rising across writers, which the slot
    // check relies on.
    for (int32_t generation = store.GetInt("counter") + 1;; ++generation) {
        store.SetInt("counter", generation);
        store.SetString("text", "value " + std::to_string(generation));
        store.SetInt("slot" + std::to_string(generation % 8), generation);
        // _exit skips destructors and exit handlers inherited from the test process; codes 2 and 3
        // tell a failed save from a failed report.
        if (!store.Save()) ::_exit(2);
        if (::write(reportFd, &generation, sizeof generation) != sizeof generation) ::_exit(3);
    }
}

// Drains the pipe until end of file, which comes once the writer is dead and the parent has closed
// its own write end; with nothing reported, the earlier value stands.
int32_t LastReported(int readFd, int32_t previous) {
    int32_t generation = 0;
    while (::read(readFd, &generation, sizeof generation) == sizeof generation) previous = generation;
    return previous;
}

void ExpectGeneration(const PrefStore& store, int32_t generation) {
    if (generation == 0) {
        ASSERT_FALSE(store.HasKey("text")) << "nothing was saved yet";
        return;
    }
    ASSERT_EQ(store.GetString("text"), "value " + std::to_string(generation));
    for (int32_t slot = 0; slot < 8; ++slot) {
        // The newest generation up to this one that wrote the slot. For generation 10, slot 3
        // gives 10 - 7 = 3 and slot 2 gives 10; for generation 3, slot 5 gives 3 - 6 = -3, so it
        // was never written and reads 0. Adding 8 keeps the remainder from being negative.
        int32_t latest = generation - ((generation - slot) % 8 + 8) % 8;
        ASSERT_EQ(store.GetInt("slot" + std::to_string(slot), 0), latest > 0 ? latest : 0) << "slot " << slot;
    }
}

TEST_F(PrefStoreTest, KilledWriterNeverLosesASavedGeneration) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Up to 8 ms, so a kill can strike during start-up, in the middle of a save or between saves.
    std::uniform_int_distribution<int> lifetimeMicros(0, 8000);
    int32_t saved = 0;
    int runsThatSaved = 0;
    for (int kill = 0; kill < 60; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            WriteGenerationsForever(File(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(lifetimeMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;
        const int32_t before = saved;
        saved = LastReported(pipeFds[0], saved);
        ::close(pipeFds[0]);
        if (saved > before) ++runsThatSaved;

        PrefStore store(File());
        const int32_t found = store.GetInt("counter");
        ASSERT_GE(found, saved) << "a saved generation was lost at kill " << kill;
        // At most the one save in progress may have landed without being reported.
        ASSERT_LE(found, saved + 1);
        ExpectGeneration(store, found);
        // A save that landed unreported counts from here on, since the next writer carries on from
        // it.
        saved = found;
    }
    EXPECT_GT(runsThatSaved, 0) << "no writer lived long enough to save";
}

}  // namespace
