#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvasRenderer.h"
#include "engine/ui/UiImage.h"
#include "engine/world/Camera.h"
#include "engine/world/FrameRenderer.h"
#include "platform/Letterbox.h"
#include "platform/SdlAudioDevice.h"
#include "platform/SdlBackend.h"
#include "platform/SdlWindow.h"
#include "support/TempFolder.h"
#include "support/XvfbDisplay.h"

// Last: its macros would clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace engine;

namespace {

// Records what the window reports.
class RecordingSink : public WindowEventSink {
  public:
    void OnPointer(const PointerInput& input) override { pointers.push_back(input); }
    void OnKey(const KeyInput& input) override { keys.push_back(input); }
    void OnText(const std::string& utf8) override { text += utf8; }
    void OnFocus(bool focused) override { focus.push_back(focused); }
    void OnMinimise(bool minimised) override {}
    void OnViewResized(int width, int height) override { views.emplace_back(width, height); }
    void OnQuit() override { quit = true; }

    std::vector<PointerInput> pointers;
    std::vector<KeyInput> keys;
    std::string text;
    std::vector<bool> focus;
    std::vector<std::pair<int, int>> views;
    bool quit = false;
};

class SdlWindowTest : public testing::Test {
  protected:
    // A skip or a failed assertion here keeps googletest from running the test body, so the tests
    // can use window_ without checking it for null.
    void SetUp() override {
        std::string binary = XvfbDisplay::FindBinary();
        if (binary.empty()) GTEST_SKIP() << "no Xvfb binary installed, so no display to open a window on";
        std::string error;
        ASSERT_TRUE(display_.Start(binary, error)) << error;
        setenv("DISPLAY", display_.Name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        window_ = SdlWindow::Open(WindowOptions{}, error);
        ASSERT_NE(window_, nullptr) << error;
    }

    // Declared before window_ and so destroyed after it: the window has to close while its X
    // server is still running.
    XvfbDisplay display_;
    std::unique_ptr<SdlWindow> window_;
};

// What the X server itself shows in the game's window, seen through a connection of the test's own:
// the window's pixels in memory can be right while the screen is stale.
class ServerView {
  public:
    explicit ServerView(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str())) {
        if (display_ == nullptr) return;
        XSync(display_, False);
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count && window_ == 0; ++i) {
            char* name = nullptr;
            if (XFetchName(display_, children[i], &name) != 0 && name != nullptr) {
                if (std::string(name) == WindowOptions{}.title) window_ = children[i];
                XFree(name);
            }
        }
        if (children != nullptr) XFree(children);
    }
    ~ServerView() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    ServerView(const ServerView&) = delete;
    ServerView& operator=(const ServerView&) = delete;

    bool Found() const { return window_ != 0; }

    Pixel At(int x, int y) { return PixelOf(window_, x, y); }
    // What the display shows there, whichever window covers it.
    Pixel ScreenAt(int x, int y) { return PixelOf(DefaultRootWindow(display_), x, y); }

    // Where the window is on the display and how large the server made it.
    RectI Placement() {
        XSync(display_, False);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window_, &attributes);
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return {x, y, attributes.width, attributes.height};
    }

    // Places and sizes the window as a window manager would, without the program asking.
    void MoveResize(RectI area) {
        XMoveResizeWindow(display_, window_, area.x, area.y, static_cast<unsigned>(area.w),
                          static_cast<unsigned>(area.h));
        XSync(display_, False);
    }

    // Names a window manager on the root the way a running one does; it never answers a request.
    void AnnounceDeafWindowManager() {
        const ::Window manager =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        for (::Window owner : {DefaultRootWindow(display_), manager}) {
            XChangeProperty(display_, owner, check, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&manager), 1);
        }
        XSync(display_, False);
    }

    // Paints over the whole window, as another window would, and tells its owner it was uncovered.
    void Spoil() {
        GC gc = XCreateGC(display_, window_, 0, nullptr);
        XSetForeground(display_, gc, WhitePixel(display_, DefaultScreen(display_)));
        XFillRectangle(display_, window_, gc, 0, 0, 4096, 4096);
        XFreeGC(display_, gc);
        XClearArea(display_, window_, 0, 0, 0, 0, True);
        XSync(display_, False);
    }

  private:
    // Transparent outside the drawable, which the server would refuse.
    Pixel PixelOf(::Window drawable, int x, int y) {
        ::Window root = 0;
        int left = 0, top = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(display_, drawable, &root, &left, &top, &width, &height, &border, &depth);
        if (x < 0 || y < 0 || x >= static_cast<int>(width) || y >= static_cast<int>(height)) return {};
        XImage* image = XGetImage(display_, drawable, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return {};
        const unsigned long value = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                static_cast<uint8_t>(value), 255};
    }

    Display* display_;
    ::Window window_ = 0;
};

}  // namespace

TEST_F(SdlWindowTest, PresentsAFrameThatReadsBackPixelForPixel) {
    // The picture fills the default window without bars, so image and window pixels match one to
    // one.
    EXPECT_EQ(window_->View(), (RectI{0, 0, 540, 960}));
    Image frame(540, 960, ToPixel(Color(0.2f, 0.4f, 0.8f)));
    // The halves differ in colour, so a picture shown upside down or with red and blue swapped
    // fails the probes below.
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 540; ++x) frame.At(x, y) = ToPixel(Color(0.9f, 0.3f, 0.1f));
    }
    RecordingSink sink;
    window_->PollEvents(sink);
    window_->Present(frame);
    std::optional<Image> shown = window_->ReadBack();
    ASSERT_TRUE(shown.has_value());
    ASSERT_EQ(shown->Width(), 540);
    ASSERT_EQ(shown->Height(), 960);
    // Two probes lie in each half; those at y 470 and 490 close in on the border at 480.
    for (auto [x, y] : {std::pair{10, 10}, {530, 470}, {270, 490}, {10, 950}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(shown->At(x, y), frame.At(x, y));
    }
}

TEST_F(SdlWindowTest, OnlyChangedFramesArePresentedAndTheyShowWhole) {
    Image frame(540, 960, ToPixel(Color(0.2f, 0.4f, 0.8f)));
    EXPECT_TRUE(window_->Present(frame));
    EXPECT_FALSE(window_->Present(frame));
    // A change in two rows far apart: the rows between them stay as they were.
    const Pixel red = ToPixel(Color(0.9f, 0.3f, 0.1f)), green = ToPixel(Color(0.1f, 0.8f, 0.2f));
    frame.At(5, 100) = red;
    frame.At(530, 700) = green;
    EXPECT_TRUE(window_->Present(frame));
    std::optional<Image> shown = window_->ReadBack();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->At(5, 100), red);
    EXPECT_EQ(shown->At(530, 700), green);
    EXPECT_EQ(shown->At(270, 400), frame.At(270, 400));
    EXPECT_EQ(shown->At(5, 101), frame.At(5, 101));
    // The first and the last row count as well.
    frame.At(0, 0) = green;
    frame.At(539, 959) = red;
    EXPECT_TRUE(window_->Present(frame));
    shown = window_->ReadBack();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->At(0, 0), green);
    EXPECT_EQ(shown->At(539, 959), red);
    // An uncovered window shows its picture again.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    RecordingSink sink;
    window_->PollEvents(sink);
    EXPECT_TRUE(window_->Present(frame));
}

TEST_F(SdlWindowTest, TheScreenShowsAChangedRegionAndAnUncoveredWindowWhole) {
    ServerView screen(display_.Name());
    ASSERT_TRUE(screen.Found());
    const Pixel blue = ToPixel(Color(0.2f, 0.4f, 0.8f)), red = ToPixel(Color(0.9f, 0.3f, 0.1f));
    Image frame(540, 960, blue);
    ASSERT_TRUE(window_->Present(frame));
    EXPECT_EQ(screen.At(270, 480), blue);
    // A block in the middle changes: it shows, and the rows around it keep the frame before.
    for (int y = 400; y < 420; ++y) {
        for (int x = 200; x < 260; ++x) frame.At(x, y) = red;
    }
    ASSERT_TRUE(window_->Present(frame));
    for (auto [x, y, expected] : {std::tuple{210, 405, red},
                                  {259, 419, red},
                                  {199, 410, blue},
                                  {230, 399, blue},
                                  {230, 420, blue},
                                  {10, 10, blue},
                                  {530, 950, blue}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(screen.At(x, y), expected);
    }
    // Once something covered the window, the same frame is shown again, all of it.
    screen.Spoil();
    ASSERT_NE(screen.At(10, 10), blue);
    RecordingSink sink;
    bool presented = false;
    for (int attempt = 0; attempt < 200 && !presented; ++attempt) {
        window_->PollEvents(sink);
        presented = window_->Present(frame);
        if (!presented) SDL_Delay(10);
    }
    ASSERT_TRUE(presented);
    for (auto [x, y, expected] : {std::tuple{10, 10, blue}, {230, 410, red}, {539, 959, blue}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(screen.At(x, y), expected);
    }
}

TEST_F(SdlWindowTest, AFrameOfAnotherSizeFillsTheViewAndIsDrawnAgainOnlyWhenItChanges) {
    ServerView screen(display_.Name());
    ASSERT_TRUE(screen.Found());
    const Pixel blue = ToPixel(Color(0.2f, 0.4f, 0.8f)), red = ToPixel(Color(0.9f, 0.3f, 0.1f));
    Image frame(270, 480, blue);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 270; ++x) frame.At(x, y) = red;
    }
    ASSERT_TRUE(window_->Present(frame));
    EXPECT_EQ(screen.At(10, 10), red);
    EXPECT_EQ(screen.At(530, 470), red);
    EXPECT_EQ(screen.At(10, 500), blue);
    EXPECT_EQ(screen.At(530, 950), blue);
    EXPECT_FALSE(window_->Present(frame));
    frame.At(0, 479) = red;
    EXPECT_TRUE(window_->Present(frame));
    EXPECT_EQ(screen.At(0, 959), red);
}

// Presents a frame of the view's size with a mark in each corner and checks on the display that all
// of it shows, with black bars beside it.
void ExpectWholePictureOnScreen(SdlWindow& window, ServerView& screen) {
    RecordingSink sink;
    window.PollEvents(sink);
    const RectI view = window.View();
    ASSERT_FALSE(view.Empty());
    Image frame(view.w, view.h, ToPixel(Color(0.2f, 0.4f, 0.8f)));
    const std::tuple<int, int, Pixel> marks[] = {{0, 0, ToPixel(Color(0.9f, 0.3f, 0.1f))},
                                                 {view.w - 1, 0, ToPixel(Color(0.1f, 0.8f, 0.2f))},
                                                 {0, view.h - 1, ToPixel(Color(0.9f, 0.9f, 0.1f))},
                                                 {view.w - 1, view.h - 1, ToPixel(Color(1, 1, 1))}};
    for (auto [x, y, mark] : marks) frame.At(x, y) = mark;
    ASSERT_TRUE(window.Present(frame));
    const RectI placed = screen.Placement();
    for (auto [x, y, mark] : marks) {
        SCOPED_TRACE(testing::Message() << "corner " << x << "," << y << " of view " << view.x << ","
                                        << view.y << " " << view.w << "x" << view.h);
        EXPECT_EQ(screen.ScreenAt(placed.x + view.x + x, placed.y + view.y + y), mark);
    }
    const Pixel black{0, 0, 0, 255};
    const int middle = placed.y + view.y + view.h / 2;
    if (view.x > 0) {
        EXPECT_EQ(screen.ScreenAt(placed.x + view.x - 1, middle), black);
    }
    if (view.Right() < placed.w) {
        EXPECT_EQ(screen.ScreenAt(placed.x + view.Right(), middle), black);
    }
}

TEST_F(SdlWindowTest, FullscreenWithoutAWindowManagerCoversTheDisplayAndComesBack) {
    ServerView screen(display_.Name());
    ASSERT_TRUE(screen.Found());
    const RectI windowed = screen.Placement();
    window_->SetFullscreen(true);
    EXPECT_TRUE(window_->IsFullscreen());
    EXPECT_EQ(screen.Placement(), (RectI{0, 0, 800, 1000}));
    EXPECT_EQ(window_->View(), LetterboxRect(800, 1000, 540, 960));
    ExpectWholePictureOnScreen(*window_, screen);

    window_->SetFullscreen(false);
    EXPECT_FALSE(window_->IsFullscreen());
    EXPECT_EQ(screen.Placement(), windowed);
    EXPECT_EQ(window_->View(), (RectI{0, 0, 540, 960}));
    ExpectWholePictureOnScreen(*window_, screen);
}

TEST_F(SdlWindowTest, AFullscreenRequestLeftUnansweredOrAnsweredLateShowsTheWholePicture) {
    ServerView screen(display_.Name());
    ASSERT_TRUE(screen.Found());
    screen.AnnounceDeafWindowManager();
    window_->SetFullscreen(true);
    // SDL counts the window as the display's size; the server kept it as it was.
    EXPECT_EQ(screen.Placement().w, 540);
    EXPECT_EQ(window_->View(), (RectI{0, 0, 540, 960}));
    ExpectWholePictureOnScreen(*window_, screen);

    // The manager gives the size after all, too late for SDL to report it as a new size.
    screen.MoveResize({0, 0, 800, 1000});
    RecordingSink sink;
    for (int attempt = 0; attempt < 200 && sink.views.empty(); ++attempt) {
        SDL_Delay(10);
        window_->PollEvents(sink);
    }
    const RectI filled = LetterboxRect(800, 1000, 540, 960);
    EXPECT_EQ(window_->View(), filled);
    ASSERT_FALSE(sink.views.empty());
    EXPECT_EQ(sink.views.back(), std::pair(filled.w, filled.h));
    ExpectWholePictureOnScreen(*window_, screen);
}

TEST_F(SdlWindowTest, MouseKeysAndTextArriveInImageCoordinates) {
    window_->Present(Image(540, 960));
    // Zeroed first, so the fields not set here do not hold random values.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 200;
    SDL_PushEvent(&press);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    SDL_PushEvent(&key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "42", sizeof text.text.text);
    SDL_PushEvent(&text);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    RecordingSink sink;
    window_->PollEvents(sink);
    // The server may add motion of its own pointer; the press is what was sent.
    auto isPress = [](const PointerInput& p) { return p.phase == PointerPhase::Down; };
    ASSERT_EQ(std::count_if(sink.pointers.begin(), sink.pointers.end(), isPress), 1);
    // The window counts y from the top and the image from the bottom: 960 - 200 = 760.
    EXPECT_EQ(std::find_if(sink.pointers.begin(), sink.pointers.end(), isPress)->position, Vec2(100, 760));
    ASSERT_EQ(sink.keys.size(), 1u);
    EXPECT_EQ(sink.keys[0].key, Key::W);
    EXPECT_EQ(sink.text, "42");
    EXPECT_TRUE(sink.quit);
}

// SDL uses the same button struct for press and release, so the type alone tells them apart.
void PushMouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

TEST_F(SdlWindowTest, TheGameDrawsItsFrameAndTakesClicksThroughTheWindow) {
    Engine engine;
    FrameRenderer frames;
    UiCanvasRenderer::AttachTo(frames);
    SdlBackend backend(engine, *window_);
    EXPECT_EQ(engine::Screen::width(), 540);
    EXPECT_EQ(engine::Screen::height(), 960);

    SceneObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = Color(0.2f, 0.4f, 0.8f);
    SceneObject* root = SceneObject::Create("UI_Root");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    SceneObject* buttonObject = SceneObject::Create("TipsBtn", &root->transform());
    auto* rect = buttonObject->AddComponent<UiRect>();
    rect->SetSize({400, 200});  // 200 x 100 pixels at the centre of the window
    buttonObject->AddComponent<UiImage>()->color = Color(0.9f, 0.3f, 0.1f);
    int clicks = 0;
    buttonObject->AddComponent<UiButton>()->onClick.AddListener([&] { ++clicks; });

    ASSERT_TRUE(backend.RunFrame(frames, 1.0f / 60));
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 270, 480);
    ASSERT_TRUE(backend.RunFrame(frames, 1.0f / 60));
    PushMouseButton(SDL_MOUSEBUTTONUP, 270, 480);
    ASSERT_TRUE(backend.RunFrame(frames, 1.0f / 60));
    EXPECT_EQ(clicks, 1);

    std::optional<Image> shown = window_->ReadBack();
    ASSERT_TRUE(shown.has_value());
    auto near = [](Pixel actual, Color expected) {
        Color c = ToColor(actual);
        return std::abs(c.r - expected.r) < 0.02f && std::abs(c.g - expected.g) < 0.02f &&
               std::abs(c.b - expected.b) < 0.02f;
    };
    // The mouse still hovers the button, which shows its highlighted tint.
    EXPECT_TRUE(near(shown->At(270, 480), Color(0.9f * 0.96f, 0.3f * 0.96f, 0.1f * 0.96f)));
    EXPECT_TRUE(near(shown->At(20, 20), Color(0.2f, 0.4f, 0.8f)));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(backend.RunFrame(frames, 1.0f / 60));
}

// Seconds the backend waits for the next frame, from a steady clock.
template <class Wait>
double Timed(Wait wait) {
    const Uint64 start = SDL_GetPerformanceCounter();
    wait();
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
}

TEST_F(SdlWindowTest, AQuietGameWaitsForEventsOrItsNextWorkAndAMovingOneRunsAtTheFrameRate) {
    Engine engine;
    FrameRenderer frames;
    SdlBackend backend(engine, *window_);
    SceneObject::Create("Camera")->AddComponent<Camera>();
    ASSERT_TRUE(backend.RunFrame(frames, 1.0f / 60));  // a new picture: the next frame follows
    EXPECT_LT(Timed([&] { backend.WaitForNextFrame(1e9); }), 0.2);
    ASSERT_TRUE(backend.RunFrame(frames, 1.0f / 60));  // the same picture, nothing scheduled
    EXPECT_GE(Timed([&] { backend.WaitForNextFrame(1e9); }), SdlBackend::kIdleCheckSeconds * 0.9);
    // Work due sooner than the idle check: a scheduled step of the caller (a replay script).
    const double waited = Timed([&] { backend.WaitForNextFrame(0.2); });
    EXPECT_GE(waited, 0.18);
    EXPECT_LT(waited, SdlBackend::kIdleCheckSeconds);
    // A window event ends the wait at once.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    SDL_PushEvent(&key);
    EXPECT_LT(Timed([&] { backend.WaitForNextFrame(1e9); }), SdlBackend::kIdleCheckSeconds * 0.5);
    ASSERT_TRUE(backend.RunFrame(frames, 1.0f / 60));  // the key asks for the frame after it
    EXPECT_LT(Timed([&] { backend.WaitForNextFrame(1e9); }), 0.2);
    // Something moving asks for every frame.
    ASSERT_TRUE(backend.RunFrame(frames, 1.0f / 60));
    engine.RequestFrame();
    EXPECT_LT(Timed([&] { backend.WaitForNextFrame(1e9); }), 0.2);
}

// SDL's "disk" driver plays into a file at the sound card's pace, so the test hears what a player
// would have heard while the game sat still.
TEST_F(SdlWindowTest, AQuietGameKeepsItsSoundPlaying) {
    testing_support::TempFolder folder;
    const std::filesystem::path played = folder.Path() / "played.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");
    Engine engine;
    FrameRenderer frames;
    SdlBackend backend(engine, *window_);
    std::string error;
    auto device = SdlAudioDevice::Open(AudioSystem::kSampleRate, error);
    unsetenv("SDL_AUDIODRIVER");
    if (!device) GTEST_SKIP() << "SDL has no disk audio driver here: " << error;
    AudioSystem& audio = AudioSystem::Current();
    audio.SetDevice(std::move(device));
    SceneObject* camera = SceneObject::Create("Camera");
    camera->AddComponent<Camera>();
    camera->AddComponent<AudioListener>();
    auto voice = audio.mixer().CreateVoice();  // a steady tone, longer than the test
    voice->main.clip = std::make_shared<AudioClip>("tone", AudioSystem::kSampleRate, 1,
                                                   std::vector<float>(3 * AudioSystem::kSampleRate, 0.25f));
    voice->Start(0);

    ASSERT_TRUE(backend.RunFrame(frames, 1.0f / 60));  // a new picture
    backend.WaitForNextFrame(1e9);
    ASSERT_TRUE(backend.RunFrame(frames, 1.0f / 60));  // the same picture: the game idles
    const double idled = Timed([&] { backend.WaitForNextFrame(1e9); });
    audio.SetDevice(nullptr);  // closes the card; the file holds all it played

    std::vector<float> samples(std::filesystem::file_size(played) / sizeof(float));
    std::ifstream(played, std::ios::binary)
        .read(reinterpret_cast<char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * sizeof(float)));
    const auto sounding = std::count_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
    // Without topping up while idle, only the short look-ahead queued by the last frame is heard.
    EXPECT_GE(static_cast<double>(sounding) / AudioMixer::kChannels, 0.8 * idled * AudioSystem::kSampleRate)
        << "idled " << idled << " s";
}

TEST(SdlWindowWithoutDisplay, FailsWithOneReadableLine) {
    // The fixture leaves DISPLAY set for the rest of the process, so it has to be removed here.
    // Naming the x11 driver keeps SDL from falling back to one that needs no display.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    EXPECT_EQ(SdlWindow::Open(WindowOptions{}, error), nullptr);
    // The message has to name the cause and fit on a single line.
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}
