#pragma once
// A replay script: one command a line, blank lines and lines starting with "#" ignored.
//   swipe up|down|left|right   key NAME (or a chord: Ctrl+Z, Alt+Enter)   tap OBJECT_NAME
//   wait SECONDS   focus on|off   screenshot FILE.png   expect-level N   expect-moves N
//   expect-board ROWS (the rows from the top joined by "/", as zorbly-levels play prints them)   quit
#include <optional>
#include <string>
#include <vector>

#include "board/level/Direction.h"
#include "engine/ui/InputEvents.h"

struct PlayCommand {
    enum class Kind { Swipe, Key, Tap, Wait, Focus, Screenshot, ExpectLevel, ExpectMoves, ExpectBoard, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    Direction direction = Direction::Up;  // swipe
    engine::Key key = engine::Key::Unknown;
    std::vector<engine::Key> heldKeys;  // key: held down around the key, in order
    std::string text;    // tap: the object's name; screenshot: the file; expect-board: the rows
    double seconds = 0;  // wait
    bool on = false;     // focus
    int level = 0;       // expect-level
    int moves = 0;       // expect-moves
};

class PlayScript {
  public:
    // The commands, or none with `error` saying which line is wrong and why.
    static std::optional<PlayScript> Parse(const std::string& text, std::string& error);
    static std::optional<PlayScript> Load(const std::string& file, std::string& error);

    const std::vector<PlayCommand>& commands() const { return commands_; }

    // The key of a name as a script writes it ("Space", "A", "7", "Left", "F11", "Ctrl"...).
    static std::optional<engine::Key> KeyNamed(const std::string& name);

  private:
    std::vector<PlayCommand> commands_;
};
