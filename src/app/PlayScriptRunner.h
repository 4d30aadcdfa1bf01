#pragma once
// Plays a replay script against the running game: before every frame it feeds the input of the
// command in progress (a swipe or a tap takes a few frames) or starts the next command.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/PlayScript.h"
#include "engine/Math.h"

class MiniGame;

class PlayScriptRunner {
  public:
    enum class Status { Running, Finished, Failed };

    // Swipes travel this far from the middle of the screen, in screen pixels.
    static constexpr float kSwipeLength = 200;

    explicit PlayScriptRunner(PlayScript script);

    // Call before each frame of the living engine.
    Status BeforeFrame();
    // Real seconds until the script has something to do before a frame: 0 while it feeds input or
    // starts commands, the rest of a wait otherwise.
    double SecondsUntilNextStep() const;
    // Why the script failed: the line and what did not hold.
    const std::string& failure() const { return failure_; }

  private:
    using FrameAction = std::function<void()>;

    // Starts a command; a command that cannot be carried out sets failure_.
    void Begin(const PlayCommand& command);
    bool Waiting() const;
    static MiniGame* PlayScreen();
    void QueueSwipe(Direction direction);
    void QueueTap(const PlayCommand& command);
    void QueueKey(const PlayCommand& command);
    void SaveScreenshot(const PlayCommand& command);
    void CheckLevel(const PlayCommand& command);
    void CheckMoves(const PlayCommand& command);
    void CheckBoard(const PlayCommand& command);
    void Fail(const PlayCommand& command, const std::string& reason);

    PlayScript script_;
    size_t next_ = 0;
    std::deque<FrameAction> frameActions_;  // one a frame
    double waitUntil_ = 0;                  // engine real time
    bool quit_ = false;
    std::string failure_;
};
