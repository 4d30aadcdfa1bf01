// The real zorbly program: command line, a fresh data folder played through the first levels
// headless, and a windowed run under a private X server that takes a screenshot of the play screen.
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/StaticSplash.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "engine/render/Png.h"
#include "support/TempFolder.h"
#include "support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;

// The result of one finished run. The exit code stays -1 if the program could not be started or
// the shell did not end normally.
struct ProgramRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the program with `arguments` (shell words) after the environment settings `environment`.
ProgramRun RunZorbly(const std::string& arguments, const std::string& environment = "") {
    // The line goes to a shell, which splits it into words and applies the settings in front.
    // Joining the error stream to the output lets the tests check both in one string.
    const std::string command =
        environment + " " + std::string(ZORBLY_BINARY_DIR) + "/zorbly " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // The output is read to its end before the pipe is closed; otherwise a program that writes a
    // lot could block or be cut off.
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    // Closing waits for the process and returns a wait status, from which the real exit code has
    // to be unpacked.
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string FirstThreeLevels() {
    return std::string(ZORBLY_SOURCE_DIR) + "/tests/app/scripts/first-three-levels.txt";
}

// Gives each test its own temporary folder and a data path inside it, so runs share stored
// progress within a test but not between tests.
class ZorblyProgramTest : public ::testing::Test {
  protected:
    // Writing the same name again replaces the file. The full path is returned, ready to be put on
    // a command line.
    std::string Write(const std::string& name, const std::string& text) {
        fs::path file = folder.Path() / name;
        FILE* out = std::fopen(file.c_str(), "w");
        std::fputs(text.c_str(), out);
        std::fclose(out);
        return file.string();
    }
    // A private X server for a windowed run.
    static void StartDisplay(XvfbDisplay& display) {
        // A failed assertion here leaves only this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        const std::string xvfb = XvfbDisplay::FindBinary();
        ASSERT_FALSE(xvfb.empty()) << "Xvfb is part of the set-up (scripts/setup.sh)";
        std::string error;
        ASSERT_TRUE(display.Start(xvfb, error)) << error;
    }
    int StoredLevel() { return StoredInt("LevelID"); }
    // Reads a setting the program has saved, from within the test process, so call it after the
    // run has ended. The preferences are closed first so that values from an earlier read are not
    // reused, and closed again before the path is reset. A missing key gives -1.
    int StoredInt(const std::string& key) {
        engine::Paths::SetPersistentDataPath(data);
        engine::Prefs::Close();
        int value = engine::Prefs::GetInt(key, -1);
        engine::Prefs::Close();
        engine::Paths::ResetOverrides();
        return value;
    }
    ProgramRun RunScript(const std::string& name) {
        return RunZorbly("--headless --log-level warning --data-dir " + data + " --play-script " +
                         std::string(ZORBLY_SOURCE_DIR) + "/tests/app/scripts/" + name);
    }

    testing_support::TempFolder folder;
    // Only the name is made here, not the folder, so the first run of a test starts without any
    // data. It is built from the folder above it and has to stay declared after it.
    const std::string data = (folder.Path() / "data").string();
};

TEST_F(ZorblyProgramTest, CommandLineAnswersAndRefusals) {
    ProgramRun version = RunZorbly("--version");
    EXPECT_EQ(version.exitCode, 0);
    // Just the start is compared, so a new version number does not break the test.
    EXPECT_EQ(version.output.rfind("zorbly ", 0), 0u) << version.output;
    ProgramRun help = RunZorbly("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--play-script FILE"), std::string::npos);
    ProgramRun unknown = RunZorbly("--fullscreen");
    EXPECT_EQ(unknown.exitCode, 2);
    // The whole output is compared: a refused option prints this line and nothing else.
    EXPECT_EQ(unknown.output, "zorbly: unknown option \"--fullscreen\" (see --help)\n");
    // The script is faulty on its first line, and the refusal gives 2, the code for start-up
    // problems, not the 1 of a script that fails while playing.
    ProgramRun badScript = RunZorbly("--headless --play-script " + Write("bad.txt", "swipe sideways\n"));
    EXPECT_EQ(badScript.exitCode, 2);
    EXPECT_NE(badScript.output.find("bad.txt: line 1: swipe takes up, down, left or right"),
              std::string::npos);
}

TEST_F(ZorblyProgramTest, HeadlessOnAFreshFolderPlaysTheFirstThreeLevels) {
    ProgramRun run = RunZorbly("--headless --log-level warning --data-dir " + data + " --play-script " +
                               FirstThreeLevels());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The stored level is the one reached: with levels 1 to 3 solved it stands at 4.
    EXPECT_EQ(StoredLevel(), 4);
    // The folder did not exist before the run, so the bundle must have been unpacked into it by
    // the program.
    EXPECT_TRUE(fs::exists(fs::path(data) / "AssetsBundle" / "ConfigData.assetbundle"));
}

TEST_F(ZorblyProgramTest, UndoKeysTakeBackOneSwipeAndTheCounterFollows) {
    // The script's own expectations are checked inside the program, so a wrong board or counter
    // shows up here as a non-zero exit code with the reason in the output.
    ProgramRun run = RunScript("undo-and-move-counter.txt");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(StoredInt("LevelBest_2"), 2);  // the undone swipes are not part of the solve
}

TEST_F(ZorblyProgramTest, AnEarlierLevelFromTheLevelSelectGoesOnWithoutLoweringTheLevelReached) {
    ProgramRun run = RunScript("level-select.txt");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Playing an earlier level again must leave the furthest level at 4 and not write the replayed
    // one over it.
    EXPECT_EQ(StoredLevel(), 4);
    EXPECT_EQ(StoredInt("LevelBest_2"), 2);
}

TEST_F(ZorblyProgramTest, BoardAndCounterExpectationsThatDoNotHoldSayWhatWasFound) {
    ProgramRun run = RunZorbly("--headless --log-level error --data-dir " + data + " --play-script " +
                               Write("wrong.txt", "wait 5\nexpect-moves 0\nexpect-board ./..\nquit\n"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(
        run.output.find("zorbly: line 3: expect-board ./.. does not hold: the board is ..../..../R..B/...."),
        std::string::npos)
        << run.output;
}

TEST_F(ZorblyProgramTest, AnExpectLevelThatDoesNotHoldEndsTheRunWithOne) {
    // On fresh data the stored level is 1, so asking for 9 must fail. The quit after it is not
    // reached and cannot turn the result into 0.
    ProgramRun run = RunZorbly("--headless --log-level error --data-dir " + data + " --play-script " +
                               Write("wrong.txt", "wait 4\nexpect-level 9\nquit\n"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("zorbly: line 2: expect-level 9 does not hold: the stored level is 1"),
              std::string::npos)
        << run.output;
}

TEST_F(ZorblyProgramTest, TheEditorOpensOnAFreshFolderAfterThePackagedCopy) {
    // The tap is the real check that the editor is open: a tap on a name that no active object has
    // fails the script, and the run would not end with 0.
    ProgramRun run =
        RunZorbly("--headless --editor --log-level error --data-dir " + data + " --play-script " +
                  Write("editor.txt", "wait 2\ntap TestBtn\nwait 0.5\nquit\n"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(fs::path(data) / "AssetsBundle" / "ConfigData.assetbundle"));
}

// Each start-up problem is one line and exit 2 before anything else happens; a settings file's text
// (it holds keys) never shows.
TEST_F(ZorblyProgramTest, StartUpProblemsAreOneLineAndExitTwo) {
    // An ordinary file standing where a data folder is expected. It is used both as the folder
    // itself and as the parent of one.
    const std::string plainFile = Write("plain", "not a folder");
    // The error is on the second line, where the brace takes the place of a value. Counting the
    // leading space, it is the 14th character, which is the column the message must give. The
    // made-up key on the first line is there to be searched for in the output.
    const std::string broken = Write("broken.json", "{\"attributionDevKey\": \"s3cr3t\",\n \"language\": }");
    // Removes the display settings of the machine running the tests, which would otherwise let the
    // windowed cases start.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    // Each expected text is a part of the message. Naming a video driver without a display has its
    // own case, where it is enough that the message points to "--headless".
    const struct {
        std::string arguments;
        std::string environment;
        std::string expected;
    } cases[] = {
        {"--data-dir " + data, noDisplay,
         "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set); set DISPLAY or run with "
         "--headless"},
        {"--data-dir " + data, noDisplay + " SDL_VIDEODRIVER=x11", "--headless"},
        {"--headless --data-dir " + plainFile, "", "the data folder " + plainFile + " cannot be used"},
        {"--headless --data-dir " + plainFile + "/sub", "", "cannot be used (Not a directory)"},
        {"--headless --data-dir " + data + " --config " + data + "/none.json", "", data + "/none.json"},
        {"--headless --data-dir " + data + " --config " + broken, "",
         broken + " is not a JSON object: invalid "
                  "JSON at line 2, column 14"},
    };
    for (const auto& c : cases) {
        ProgramRun run = RunZorbly(c.arguments, c.environment);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        // Exactly one line break means one line of output, so a second message from a library or a
        // later step fails the case.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        // Checked for each case, although only the broken settings file contains the key.
        EXPECT_EQ(run.output.find("s3cr3t"), std::string::npos) << run.output;
    }
}

TEST_F(ZorblyProgramTest, WindowedUnderXvfbScreenshotsThePlayScreen) {
    XvfbDisplay display;
    ASSERT_NO_FATAL_FAILURE(StartDisplay(display));
    const std::string shot = (folder.Path() / "play.png").string();
    // The screenshot is taken after five seconds, when the splash wait is over and the first level
    // is on the screen.
    const std::string script = Write("shot.txt", "wait 5\nscreenshot " + shot + "\nexpect-level 1\nquit\n");

    // The dummy audio driver lets the program run the same way on machines with and without a
    // sound card.
    ProgramRun run = RunZorbly("--log-level error --data-dir " + data + " --play-script " + script,
                               "env DISPLAY=" + display.Name() + " SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::optional<engine::Image> image = engine::LoadPng(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 540);
    EXPECT_EQ(image->Height(), 960);
    // A drawn screen, not an empty frame: board, pieces and controls give many colours.
    std::set<uint32_t> colours;
    // Every fourth pixel in both directions is enough: 135 by 240, or 32,400 samples, instead of
    // more than half a million.
    for (int y = 0; y < image->Height(); y += 4)
        for (int x = 0; x < image->Width(); x += 4) {
            engine::Pixel p = image->At(x, y);
            // Red, green and blue are packed into one number so that the set counts distinct
            // colours; transparency is left out. Pure red becomes 0xFF0000.
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 100u);
}

// Under a window manager's close request the game ends with 0; the missing sound card is one info line
// of the game's own, with none of the sound library's messages.
TEST_F(ZorblyProgramTest, ClosingTheWindowEndsTheGameWithoutASoundCardQuietly) {
    XvfbDisplay display;
    std::string error;
    ASSERT_TRUE(display.Start(XvfbDisplay::FindBinary(), error)) << error;
    // The screenshot doubles as a signal. Once the file exists, the window is up and has been
    // drawn, so it can be asked to close.
    const fs::path ready = folder.Path() / "ready.png";
    // The long wait at the end keeps the script from ending the program by itself, so the exit
    // must come from the close request.
    const std::string script = Write("close.txt", "wait 4\nscreenshot " + ready.string() + "\nwait 600\n");
    // Names a sound device that does not exist, so that opening the sound fails on machines that
    // do have a card.
    const std::string command =
        "env DISPLAY=" + display.Name() + " SDL_AUDIODRIVER=alsa AUDIODEV=nosuchcard " + ZORBLY_BINARY_DIR +
        "/zorbly --log-level info --data-dir " + data + " --play-script " + script + " 2>&1";
    // The pipe is opened here and not through RunZorbly, which returns only after the program has
    // ended; this test has to act while it runs.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    while (!fs::exists(ready)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // One window must have received the request. None would mean that the program has no window to
    // close.
    EXPECT_EQ(display.AskWindowsToClose(), 1);
    std::string output;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    // Comes after the output has been read to its end, which happens when the program exits.
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    const std::string soundLine = "[info] no sound device, playing without sound";
    const size_t soundAt = output.find(soundLine);
    EXPECT_NE(soundAt, std::string::npos) << output;
    // The search starts just behind the first message, so a repeat of it or another line about the
    // sound device is found.
    EXPECT_EQ(output.find("sound device", soundAt + soundLine.size()), std::string::npos) << output;
    EXPECT_EQ(output.find("ALSA lib"), std::string::npos) << output;
}

TEST_F(ZorblyProgramTest, FullscreenSwitchesLetterboxedAndIsRememberedAcrossStarts) {
    XvfbDisplay display;
    ASSERT_NO_FATAL_FAILURE(StartDisplay(display));
    const std::string environment = "env DISPLAY=" + display.Name() + " SDL_AUDIODRIVER=dummy";
    // The runs share one data folder, so the second starts with the settings the first has saved.
    // The script file is written anew for each.
    auto run = [&](const std::string& script) {
        return RunZorbly(
            "--log-level error --data-dir " + data + " --play-script " + Write("full.txt", script),
            environment);
    };
    // A picture that cannot be loaded counts as 0 x 0, which fails the size checks without reading
    // an empty result.
    auto sizeOf = [](const fs::path& shot) {
        std::optional<engine::Image> image = engine::LoadPng(shot.string());
        return image ? std::pair{image->Width(), image->Height()} : std::pair{0, 0};
    };
    const fs::path full = folder.Path() / "full.png", windowed = folder.Path() / "windowed.png";

    // The second of waiting after the key gives the window time to change its size before the
    // picture is taken.
    ProgramRun first = run("wait 2\nkey F11\nwait 1\nscreenshot " + full.string() + "\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(StoredInt("Fullscreen"), 1);
    const auto [width, height] = sizeOf(full);
    EXPECT_GT(height, 960);  // the display's height, the picture's aspect kept by the bars
    // 540 by 960 is a ratio of 0.5625. The small tolerance allows for sizes rounded to whole
    // pixels.
    EXPECT_NEAR(static_cast<float>(width) / height, 540.0f / 960, 0.01f);

    // The first screenshot comes before any key, so it shows the mode the program started in.
    // Alt+Enter then has to lead back to the window.
    ProgramRun second = run("wait 2\nscreenshot " + full.string() + "\nkey Alt+Enter\nwait 1\nscreenshot " +
                            windowed.string() + "\nquit\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(sizeOf(full), (std::pair{width, height}));  // it started on the full display
    EXPECT_EQ(sizeOf(windowed), (std::pair{540, 960}));
    // Leaving full screen must be stored too, or the next start would go back to it.
    EXPECT_EQ(StoredInt("Fullscreen"), 0);
}

TEST_F(ZorblyProgramTest, TheInstalledTreeRunsFromAnyFolder) {
    const fs::path prefix = folder.Path() / "prefix";
    // The install log goes into the temporary folder to keep it out of the test output.
    const std::string install = "cmake --install " + std::string(ZORBLY_BINARY_DIR) + " --prefix " +
                                prefix.string() + " > " + (folder.Path() / "install.log").string() + " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0);
    // Changing to the root folder first means that assets looked up relative to the working folder
    // would not be found; the program has to locate them from its installed place.
    const std::string command = "cd / && " + (prefix / "bin" / "zorbly").string() +
                                " --headless --log-level error --data-dir " + data + " --play-script " +
                                FirstThreeLevels() + " 2>&1";
    // The call returns a wait status and not an exit code, but zero means a normal exit with 0 in
    // both.
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(StoredLevel(), 4);
}

// The splash is chosen by the sizes in the list, not by opening the files, so a picture of another
// size would be picked for the wrong screens and drawn with the wrong proportions.
TEST(LaunchImages, EveryEntryOfTheSetShipsWithItsSize) {
    // Looks in the build's own assets folder, so the program must have been built with its assets
    // before this test runs.
    const fs::path folder =
        fs::path(ZORBLY_BINARY_DIR) / "StreamingAssets" / StaticSplash::kLaunchImageFolder;
    for (const StaticSplash::LaunchImage& launch : StaticSplash::LaunchImages()) {
        std::optional<engine::Image> image = engine::LoadPng((folder / (launch.Name + ".png")).string());
        // Stops at the first picture that is missing or unreadable, since its size is read next;
        // the name tells which one it was.
        ASSERT_TRUE(image) << launch.Name;
        EXPECT_EQ(image->Width(), launch.Width) << launch.Name;
        EXPECT_EQ(image->Height(), launch.Height) << launch.Name;
    }
}

}  // namespace
