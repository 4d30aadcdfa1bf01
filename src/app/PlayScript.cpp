/*
 * Turns the text of a replay script into a list of commands, one per line, or into a one-line
 * reason why it cannot. Load reads the file and hands it to Parse, which splits each line into
 * words and passes them through ReadCommand to the reader of that command's argument. These
 * readers return an empty string on success and a reason otherwise; Parse puts the line number in
 * front and Load the file name. The first bad line ends the parse, and no partial script is
 * returned.
 */
#include "app/PlayScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

using Kind = PlayCommand::Kind;

std::optional<Direction> DirectionNamed(const std::string& name) {
    if (name == "up") return Direction::Up;
    if (name == "down") return Direction::Down;
    if (name == "left") return Direction::Left;
    if (name == "right") return Direction::Right;
    return std::nullopt;
}

// The whole text must be consumed: "1.5" is accepted, but "1.5s" is refused because parsing stops
// at the "s". The finite check is needed because from_chars also reads "inf" and "nan".
std::optional<double> NumberIn(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Like NumberIn, this refuses trailing characters, so "3.0" is not an integer. A value too large
// for int comes back as an error and is refused too.
std::optional<int> IntegerIn(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "Z" or a chord such as "Ctrl+Z": the last key is pressed while the ones before it are held.
std::string ReadKeyChord(PlayCommand& command, const std::string& argument) {
    // For "Ctrl+Shift+Z" the plus signs at 4 and 10 put Ctrl and Shift into heldKeys, and the rest
    // from position 11, "Z", becomes the key. A trailing plus leaves an empty last name, which
    // KeyNamed does not know, so "Ctrl+" is refused.
    size_t start = 0;
    while (true) {
        const size_t plus = argument.find('+', start);
        const std::string name = argument.substr(start, plus == std::string::npos ? plus : plus - start);
        std::optional<engine::Key> key = PlayScript::KeyNamed(name);
        if (!key) return "unknown key \"" + name + "\"";
        if (plus == std::string::npos) {
            command.key = *key;
            return {};
        }
        command.heldKeys.push_back(*key);
        start = plus + 1;
    }
}

// Fills the command from its argument; the reason it cannot, or empty.
std::string ReadArgument(PlayCommand& command, const std::string& argument) {
    switch (command.kind) {
        case Kind::Swipe:
            if (auto direction = DirectionNamed(argument))
                command.direction = *direction;
            else
                return "swipe takes up, down, left or right";
            break;
        case Kind::Key:
            return ReadKeyChord(command, argument);
        case Kind::Tap:
            command.text = argument;
            break;
        case Kind::Wait:
            // Zero is a valid wait; a negative number gets the same message as text that is no
            // number.
            if (auto seconds = NumberIn(argument); seconds && *seconds >= 0)
                command.seconds = *seconds;
            else
                return "wait takes a number of seconds";
            break;
        case Kind::Focus:
            if (argument != "on" && argument != "off") return "focus takes on or off";
            command.on = argument == "on";
            break;
        case Kind::Screenshot:
            // The minimum of 5 refuses a bare ".png" and, tested first, keeps the subtraction from
            // wrapping around on names shorter than 4.
            if (argument.size() < 5 || argument.substr(argument.size() - 4) != ".png")
                return "screenshot takes a file name ending in .png";
            command.text = argument;
            break;
        case Kind::ExpectLevel:
            if (auto level = IntegerIn(argument))
                command.level = *level;
            else
                return "expect-level takes a level number";
            break;
        case Kind::ExpectMoves:
            if (auto moves = IntegerIn(argument); moves && *moves >= 0)
                command.moves = *moves;
            else
                return "expect-moves takes a number of moves";
            break;
        case Kind::ExpectBoard:
            // Only the characters are checked here, not the number of rows or their lengths.
            if (argument.find_first_not_of(".#RBsm/") != std::string::npos)
                return "expect-board takes rows of . # R B s m joined by /";
            command.text = argument;
            break;
        case Kind::Quit:
            break;
    }
    return {};
}

std::optional<Kind> KindNamed(const std::string& word) {
    // Names match exactly, including case. A new command needs an entry here as well as a case in
    // ReadArgument, or its word is reported as unknown.
    static const std::pair<const char*, Kind> kinds[] = {
        {"swipe", Kind::Swipe},
        {"key", Kind::Key},
        {"tap", Kind::Tap},
        {"wait", Kind::Wait},
        {"focus", Kind::Focus},
        {"screenshot", Kind::Screenshot},
        {"expect-level", Kind::ExpectLevel},
        {"expect-moves", Kind::ExpectMoves},
        {"expect-board", Kind::ExpectBoard},
        {"quit", Kind::Quit},
    };
    for (const auto& [name, kind] : kinds)
        if (word == name) return kind;
    return std::nullopt;
}

// One command from a line's words; the reason it is not one, or empty.
std::string ReadCommand(const std::vector<std::string>& words, PlayCommand& command) {
    auto kind = KindNamed(words[0]);
    if (!kind) return "unknown command \"" + words[0] + "\"";
    command.kind = *kind;
    // The count includes the command word itself. Arguments therefore cannot contain spaces: "tap
    // Big Button" has three words and is refused.
    const size_t wanted = *kind == Kind::Quit ? 1 : 2;
    if (words.size() != wanted)
        return words[0] + (wanted == 1 ? " takes no argument" : " takes one argument");
    return wanted == 2 ? ReadArgument(command, words[1]) : std::string();
}

}  // namespace

std::optional<PlayScript> PlayScript::Parse(const std::string& text, std::string& error) {
    PlayScript script;
    std::istringstream lines(text);
    std::string line;
    // The number advances in the loop header, so lines skipped by continue still count and errors
    // name the line as an editor shows it.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream wordsIn(line);
        std::vector<std::string> words;
        for (std::string word; wordsIn >> word;) words.push_back(word);
        // The empty test must come first, since words[0] does not exist on a blank line. A "#"
        // marks a comment only at the start of a line's first word; after a command it counts as a
        // further word.
        if (words.empty() || words[0][0] == '#') continue;
        PlayCommand command;
        command.line = number;
        if (std::string reason = ReadCommand(words, command); !reason.empty()) {
            error = "line " + std::to_string(number) + ": " + reason;
            return std::nullopt;
        }
        script.commands_.push_back(std::move(command));
    }
    return script;
}

std::optional<PlayScript> PlayScript::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the play script " + file;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto script = Parse(text.str(), error);
    if (!script) error = file + ": " + error;
    return script;
}

std::optional<engine::Key> PlayScript::KeyNamed(const std::string& name) {
    using engine::Key;
    // The key is found by offset, "C" being Key::A + 2, so the letters, and likewise the digits
    // below, must stay consecutive in engine::Key. Lower-case letters are not recognised.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
    static const std::pair<const char*, Key> named[] = {
        {"Left", Key::Left},     {"Right", Key::Right},         {"Up", Key::Up},     {"Down", Key::Down},
        {"Escape", Key::Escape}, {"Enter", Key::Enter},         {"Tab", Key::Tab},   {"Space", Key::Space},
        {"Delete", Key::Delete}, {"Backspace", Key::Backspace}, {"Home", Key::Home}, {"End", Key::End},
        {"F11", Key::F11},       {"Ctrl", Key::Ctrl},           {"Alt", Key::Alt},   {"Shift", Key::Shift},
    };
    for (const auto& [keyName, key] : named)
        if (name == keyName) return key;
    return std::nullopt;
}
