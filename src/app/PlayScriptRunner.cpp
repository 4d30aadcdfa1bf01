/*
 * Turns the commands of a parsed script into input events and checks, driven by one BeforeFrame
 * call ahead of every frame. Swipes, taps and keys become small actions in frameActions_, and one
 * action leaves the queue per call, so the engine gets a frame between a press and its release.
 * Focus changes, screenshots and expectations are carried out at once when their command begins. A
 * wait holds the script back through waitUntil_, and the first failed command fills failure_,
 * after which no further command starts.
 */
#include "app/PlayScriptRunner.h"

#include <filesystem>

#include "board/BoardRows.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/Png.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/world/Camera.h"
#include "engine/world/FrameRenderer.h"
#include "play/MiniGame.h"
#include "play/MoveHistory.h"
#include "services/GameProgressData.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;

void QueuePointer(PointerPhase phase, Vec2 position) {
    engine::PointerInput input;
    input.phase = phase;
    input.position = position;
    engine::UiEventSystem::Current().QueuePointer(input);
}

// On screen y points up, as the row index grows upwards on the board.
Vec2 SwipeStep(Direction direction) {
    return {static_cast<float>(ColumnStep(direction)), static_cast<float>(RowStep(direction))};
}

// Where a tap on the object lands: the middle of its UI rectangle, else its position as the main
// camera sees it.
std::optional<Vec2> ScreenPointOf(const engine::SceneObject& object) {
    if (auto* rect = object.GetComponent<engine::UiRect>()) {
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 50) and
        // (300, 150) give (200, 100).
        auto corners = rect->GetWorldCorners();
        return Vec2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera there is no point to give, which QueueTap reports as a failure.
    if (!camera) return std::nullopt;
    engine::Vec3 screen = camera->WorldToScreenPoint(object.transform().position());
    return Vec2{screen.x, screen.y};
}

}  // namespace

PlayScriptRunner::PlayScriptRunner(PlayScript script) : script_(std::move(script)) {}

PlayScriptRunner::Status PlayScriptRunner::BeforeFrame() {
    // Commands that queue nothing and do not wait run back to back in this one call, so a row of
    // expectations costs no frames. A swipe, tap, key or wait ends the loop, and so does a failure
    // or quit.
    while (failure_.empty() && frameActions_.empty() && !Waiting() && !quit_ &&
           next_ < script_.commands().size())
        Begin(script_.commands()[next_++]);
    // failure_ is never cleared, so once a command fails every later call gives Failed too.
    if (!failure_.empty()) return Status::Failed;
    if (!frameActions_.empty()) {
        // The action a command has just queued runs in the same call. The next command begins only
        // in the call after the one that ran the last action, so a frame has passed since the
        // release when an expectation reads the result.
        FrameAction action = std::move(frameActions_.front());
        frameActions_.pop_front();
        action();
        return Status::Running;
    }
    return Waiting() ? Status::Running : Status::Finished;
}

double PlayScriptRunner::SecondsUntilNextStep() const {
    if (!frameActions_.empty() || !Waiting()) return 0;
    return waitUntil_ - engine::Time::realtimeAsDouble();
}

bool PlayScriptRunner::Waiting() const {
    // The comparison is strict, so "wait 0" does not hold the script back. A wait of 1.5 begun at
    // 10.0 still holds at 11.4 and is over at 11.5.
    return engine::Time::realtimeAsDouble() < waitUntil_;
}

void PlayScriptRunner::Begin(const PlayCommand& command) {
    using Kind = PlayCommand::Kind;
    switch (command.kind) {
        case Kind::Swipe:
            QueueSwipe(command.direction);
            break;
        case Kind::Key:
            QueueKey(command);
            break;
        case Kind::Tap:
            QueueTap(command);
            break;
        case Kind::Wait:
            waitUntil_ = engine::Time::realtimeAsDouble() + command.seconds;
            break;
        case Kind::Focus:
            engine::Engine::Current().SetFocus(command.on);
            break;
        case Kind::Screenshot:
            SaveScreenshot(command);
            break;
        case Kind::ExpectLevel:
            CheckLevel(command);
            break;
        case Kind::ExpectMoves:
            CheckMoves(command);
            break;
        case Kind::ExpectBoard:
            CheckBoard(command);
            break;
        case Kind::Quit:
            // Nothing is queued or waiting when a command begins, so the same BeforeFrame call
            // ends with Finished and the commands after this one never start.
            quit_ = true;
            break;
    }
}

void PlayScriptRunner::QueueSwipe(Direction direction) {
    const Vec2 from{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
    // Half the swipe, 100 pixels. With a row step of 1 on an 800 x 600 screen the pointer goes
    // down at (400, 300), moves to (400, 400) and (400, 500), and is released there.
    const Vec2 step = SwipeStep(direction) * (kSwipeLength / 2);
    frameActions_.push_back([from] { QueuePointer(PointerPhase::Down, from); });
    frameActions_.push_back([from, step] { QueuePointer(PointerPhase::Move, from + step); });
    frameActions_.push_back([from, step] { QueuePointer(PointerPhase::Move, from + step * 2); });
    frameActions_.push_back([from, step] { QueuePointer(PointerPhase::Up, from + step * 2); });
}

void PlayScriptRunner::QueueTap(const PlayCommand& command) {
    engine::SceneObject* object = engine::SceneObject::Find(command.text);
    if (!object) return Fail(command, "tap: no active object named \"" + command.text + "\"");
    std::optional<Vec2> at = ScreenPointOf(*object);
    if (!at) return Fail(command, "tap: \"" + command.text + "\" is neither UI nor seen by a camera");
    // The point is fixed now and copied into both actions: press and release land on the same spot
    // even if the object moves or is destroyed in the frame between.
    Vec2 point = *at;
    frameActions_.push_back([point] { QueuePointer(PointerPhase::Down, point); });
    frameActions_.push_back([point] { QueuePointer(PointerPhase::Up, point); });
}

void PlayScriptRunner::QueueKey(const PlayCommand& command) {
    auto press = [](engine::Key key, bool down) {
        return [key, down] { engine::UiEventSystem::Current().QueueKey({key, down, false}); };
    };
    // Held keys are pressed in script order and released in reverse. Ctrl and Alt around Enter go
    // down as Ctrl, Alt, Enter and come up as Enter, Alt, Ctrl, so the held keys enclose the main
    // key on both sides.
    std::vector<FrameAction> downs, ups;
    for (engine::Key held : command.heldKeys) downs.push_back(press(held, true));
    for (auto held = command.heldKeys.rbegin(); held != command.heldKeys.rend(); ++held)
        ups.push_back(press(*held, false));
    // The chord's keys go down together with the key, and come up together after it.
    frameActions_.push_back([downs, key = command.key, press] {
        for (const FrameAction& down : downs) down();
        press(key, true)();
    });
    frameActions_.push_back([ups, key = command.key, press] {
        press(key, false)();
        for (const FrameAction& up : ups) up();
    });
}

void PlayScriptRunner::SaveScreenshot(const PlayCommand& command) {
    engine::FrameRenderer* frames = engine::FrameRenderer::Current();
    if (!frames) return Fail(command, "screenshot: nothing is drawn in this run");
    std::filesystem::path file(command.text);
    std::error_code ignored;
    // An error here is dropped because a folder that could not be made shows up as a failed
    // SavePng below. A bare file name has no parent path and needs no folder.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    if (!engine::SavePng(file.string(), frames->Picture()))
        Fail(command, "screenshot: cannot write " + command.text);
}

void PlayScriptRunner::CheckLevel(const PlayCommand& command) {
    // This is the level in the stored progress, so the check works without an open play screen.
    int stored = GameProgressData::GetLevelID();
    if (stored != command.level)
        Fail(command, "expect-level " + std::to_string(command.level) +
                          " does not hold: the stored level is " + std::to_string(stored));
}

MiniGame* PlayScriptRunner::PlayScreen() {
    // Looked up afresh for each check, so no pointer to the screen is kept from one frame to the
    // next.
    engine::SceneObject* object = engine::SceneObject::Find("MiniGame");
    return object ? object->GetComponent<MiniGame>() : nullptr;
}

void PlayScriptRunner::CheckMoves(const PlayCommand& command) {
    MiniGame* game = PlayScreen();
    // The history is a component of the same object as the game. If either is absent the check
    // fails, rather than counting as 0 moves.
    MoveHistory* history = game ? game->sceneObject()->GetComponent<MoveHistory>() : nullptr;
    if (!history) return Fail(command, "expect-moves: the play screen is not open");
    if (history->Moves() != command.moves)
        Fail(command, "expect-moves " + std::to_string(command.moves) + " does not hold: the counter shows " +
                          std::to_string(history->Moves()));
}

void PlayScriptRunner::CheckBoard(const PlayCommand& command) {
    MiniGame* game = PlayScreen();
    if (!game || !game->mGameCore) return Fail(command, "expect-board: the play screen is not open");
    std::string board;
    // The separator goes before each row but the first, so rows "ab" and "cd" become "ab/cd". The
    // comparison below is exact, character for character.
    for (const std::string& row : DrawBoardRows(*game->mGameCore)) board += (board.empty() ? "" : "/") + row;
    if (board != command.text)
        Fail(command, "expect-board " + command.text + " does not hold: the board is " + board);
}

void PlayScriptRunner::Fail(const PlayCommand& command, const std::string& reason) {
    // The prefix keeps failure_ non-empty whatever the reason says, and a non-empty failure_ is
    // what BeforeFrame takes as failed.
    failure_ = "line " + std::to_string(command.line) + ": " + reason;
}
