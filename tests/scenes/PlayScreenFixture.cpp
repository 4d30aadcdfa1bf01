#include "PlayScreenFixture.h"

#include <filesystem>
#include <fstream>

#include "board/GameCore.h"
#include "bundles/AssetsBundleManager.h"
#include "bundles/BundleArchive.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "engine/data/Settings.h"
#include "engine/ui/UiCanvasRenderer.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/world/FrameRenderer.h"
#include "play/TempTouchEvent.h"
#include "play/Vibration.h"
#include "scenes/GameCoreScene.h"
#include "sdk/AttributionService.h"
#include "services/GameProgressData.h"
#include "support/StepUntil.h"

namespace fs = std::filesystem;

namespace {

// Time advances by this fixed step whatever the machine's speed, so tests can place checks between
// two moments of a timeline.
constexpr float kFrame = 1.0f / 60;
const fs::path kPackagedBundle =
    fs::path(ZORBLY_BINARY_DIR) / "StreamingAssets/AssetsBundle/ConfigData.assetbundle";
// The unpacked files from which UseAdsConfig builds a changed bundle.
const fs::path kContentSource = fs::path(ZORBLY_SOURCE_DIR) / "content/[AssetsBundleSource]/ConfigData";

// Positive y is up. A value outside the four directions gives a zero vector, and so a drag that
// goes nowhere.
engine::Vec2 DirectionVector(Direction direction) {
    switch (direction) {
        case Direction::Up:
            return {0, 1};
        case Direction::Down:
            return {0, -1};
        case Direction::Left:
            return {-1, 0};
        case Direction::Right:
            return {1, 0};
    }
    return {};
}

// Only queues the event; the caller has to step a frame for it to take effect.
void QueuePointer(engine::PointerPhase phase, engine::Vec2 position) {
    engine::PointerInput input;
    input.phase = phase;
    input.position = position;
    engine::UiEventSystem::Current().QueuePointer(input);
}

}  // namespace

// These settings are static and survive from one test to the next within a process, so each is put
// back here before a scene is loaded.
PlayScreenTest::PlayScreenTest() {
    engine::Log::SetPrinting(false);
    engine::Paths::SetPersistentDataPath(folder.Path() / "data");
    engine::Prefs::Close();
    engine::Settings::SetCurrent(engine::Settings());
    engine::Resources::SetRoot(fs::path(ZORBLY_BINARY_DIR) / "Resources");
    engine::Screen::SetResolution(540, 960);
    GameCore::MaxLevel = GameCore::StartLevel = -1;
    MiniGame::AdsEnable = true;  // as a new process starts
    const fs::path local = engine::Paths::PersistentDataPath() / "AssetsBundle";
    fs::create_directories(local);
    // Each test has its own copy, because UseAdsConfig overwrites it; the bundle of the build
    // stays as it was.
    fs::copy_file(kPackagedBundle, local / "ConfigData.assetbundle", fs::copy_options::overwrite_existing);

    auto scripted = std::make_unique<sdk::ScriptedAdsService>();
    // The raw pointer is taken before the move. The service belongs to AdsService from then on, so
    // `ads` is good only while it remains the current one.
    ads = scripted.get();
    sdk::AdsService::SetCurrent(std::move(scripted));
    sdk::AttributionService::SetCurrent(std::make_unique<sdk::DesktopAttributionService>());
    Vibration::SetRumble(nullptr);
    engine::RegisterRenderAssets();  // the art's loaders; frames are drawn only when a test asks
    RegisterGameCoreScene();
}

// The body runs before the members are destroyed, so the preferences are closed while the
// temporary folder still exists.
PlayScreenTest::~PlayScreenTest() {
    engine::Prefs::Close();
    engine::Settings::SetCurrent(engine::Settings());
    engine::Paths::ResetOverrides();
    engine::Log::SetPrinting(true);
}

void PlayScreenTest::UseAdsConfig(const std::string& xml) {
    const fs::path source = folder.Path() / "config-source";
    fs::copy(kContentSource, source, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before Pack reads it.
    std::ofstream(source / "AdsConfig.xml", std::ios::trunc) << xml;
    const fs::path bundle = engine::Paths::PersistentDataPath() / "AssetsBundle/ConfigData.assetbundle";
    // Pack returns an error text, and an empty one means success.
    ASSERT_EQ(BundleArchive::Pack(source.string(), bundle.string()), "");
    AssetsBundleManager::UnloadAllBundles();  // read the new file on the next load
}

void PlayScreenTest::UseSettings(const std::string& json) {
    engine::Settings::SetCurrent(engine::Settings::FromJson(json, "test"));
}

// The level is stored before the load because the screen reads it as it starts. Each call replaces
// `game`; pointers into the earlier screen must not be used afterwards.
void PlayScreenTest::StartAtLevel(int level) {
    GameProgressData::SaveLevelID(level);
    engine::SceneManager::LoadScene(kGameCoreScene);
    game = engine::SceneObject::Find("MiniGame")->GetComponent<MiniGame>();
    Frames(2);  // the screen starts before its first frame
}

void PlayScreenTest::Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kFrame);
}

void PlayScreenTest::Seconds(float seconds) {
    // Rounds to the nearest frame: 1.1 s is 66 frames. Without the half, a quotient just under 66
    // would be cut to 65.
    Frames(static_cast<int>(seconds / kFrame + 0.5f));
}

bool PlayScreenTest::StepUntil(const std::function<bool()>& done, float limit) {
    // The condition is tested before the first step, so one that already holds costs no frame.
    for (float waited = 0; !done(); waited += kFrame) {
        if (waited > limit) return false;
        engine.Step(kFrame);
    }
    return true;
}

bool PlayScreenTest::StepUntilServed(const std::function<bool()>& done) {
    return testing_support::StepUntil([this] { engine.Step(kFrame); }, done);
}

void PlayScreenTest::Drag(engine::Vec2 from, engine::Vec2 by, int steps) {
    QueuePointer(engine::PointerPhase::Down, from);
    Frames(1);
    for (int step = 1; step <= steps; ++step) {
        // The cast keeps the division in floating point; whole numbers would give 0 up to the last
        // step. A 120-pixel swipe in 6 steps moves 20 pixels a frame.
        QueuePointer(engine::PointerPhase::Move, from + by * (static_cast<float>(step) / steps));
        Frames(1);
    }
    QueuePointer(engine::PointerPhase::Up, from + by);
    Frames(1);
}

void PlayScreenTest::Swipe(Direction direction, float pixels) {
    // The start is the centre of the 540 x 960 screen. With press and release the swipe takes
    // eight frames.
    Drag({270, 480}, DirectionVector(direction) * pixels, 6);
}

void PlayScreenTest::Key(engine::Key key) {
    // Press and release fall in separate frames, so the key is down for one whole frame.
    engine::UiEventSystem::Current().QueueKey({key, true, false});
    Frames(1);
    engine::UiEventSystem::Current().QueueKey({key, false, false});
    Frames(1);
}

void PlayScreenTest::Tap(const std::string& name) {
    engine::SceneObject* control = Control(name);
    ASSERT_NE(control, nullptr) << name;
    auto corners = control->GetComponent<engine::UiRect>()->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
    const engine::Vec2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    QueuePointer(engine::PointerPhase::Down, centre);
    QueuePointer(engine::PointerPhase::Up, centre);
    Frames(1);
}

// Returns true at once when no move is under way, so it does not prove that a swipe moved
// anything.
bool PlayScreenTest::WaitForMoveEnd() {
    return StepUntil([this] { return game->mTouch->mCanMove; });
}

// No single condition is enough: the next level is already built, for instance, while the mask
// still covers it.
bool PlayScreenTest::IsPlayable() const {
    return game->CanDrag && !game->mFinish && game->mTouch->sceneObject()->activeInHierarchy() &&
           MaskAlpha() == 0;
}

void PlayScreenTest::PlayHintOrder() {
    // A copy, so the loop does not depend on a list that the board may replace as the swipes play.
    const std::vector<int> order = game->mGameCore->CurrentTipsOrder;
    for (int step : order) {
        Swipe(static_cast<Direction>(step));
        ASSERT_TRUE(WaitForMoveEnd());
    }
    ASSERT_TRUE(game->mFinish) << "level " << game->mCurrentLevel - 1 << " is not solved by its hint order";
}

void PlayScreenTest::SolveByHints() {
    // Read before playing, since solving advances mCurrentLevel and the failure message should
    // name the level that was played.
    const int level = game->mCurrentLevel;
    PlayHintOrder();
    ASSERT_TRUE(StepUntil([this] { return IsPlayable(); })) << "level " << level;
}

engine::SceneObject* PlayScreenTest::Control(const std::string& name) const {
    return GameUtils::FindGameObjectByNameInAllChildren(engine::SceneObject::Find("UIRoot"), name);
}

// A control that does not exist counts as not shown.
bool PlayScreenTest::Shown(const std::string& name) const {
    engine::SceneObject* control = Control(name);
    return control && control->activeInHierarchy();
}

float PlayScreenTest::MaskAlpha() const {
    return Control("CameraMask")->GetComponent<engine::UiImage>()->color.a;
}

// Empty when the control has no image or the image no sprite; the control itself must exist.
std::string PlayScreenTest::SpriteOf(const std::string& name) const {
    auto* image = Control(name)->GetComponent<engine::UiImage>();
    return image && image->sprite() ? image->sprite()->Name() : "";
}

const engine::Image& PlayScreenTest::Render() {
    // The renderer is made on the first call, so tests that never look at a picture do not pay for
    // drawing.
    if (!frames_) {
        frames_ = std::make_unique<engine::FrameRenderer>();
        engine::UiCanvasRenderer::AttachTo(*frames_);
    }
    Frames(1);
    return frames_->ScreenImage().Pixels();
}
