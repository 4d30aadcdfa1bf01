#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/level/LevelData.h"

namespace tinyxml2 {
class XMLDocument;
}

// Where and why reading a level text (or the level configuration) stopped.
struct LevelFileError {
    std::string Element;  // path of the faulty element, e.g. "Items/Item3"; empty for the document
    std::string Message;

    std::string Describe() const;  // "Items/Item3: ..." or just the message
};

// Why a document did not parse, for people: "mismatched element at line 3", "the text is empty".
std::string DescribeXmlError(const tinyxml2::XMLDocument& document);

// Receives the elements of a level text in document order, so that a board can apply each one
// as it comes (a Size resizes the board before the pieces that follow it are created).
class LevelFileVisitor {
  public:
    virtual ~LevelFileVisitor() = default;
    virtual void OnSize(int line, int column) = 0;
    virtual void OnNotice(std::vector<int> order) = 0;
    virtual void OnItem(const LevelPiece& piece) = 0;
};

// Walks a level text. A value that is not an integer, or a Type that is not a piece kind, stops the
// walk at that element: everything before it has been delivered. Unknown elements are skipped. A
// level has exactly one Size: a second one stops the walk, and a text without one is an error once
// everything else has been delivered.
std::optional<LevelFileError> ReadLevelText(std::string_view text, LevelFileVisitor& visitor);

struct LevelReadResult {
    LevelData Level;                      // what was read up to the error, if any
    std::optional<LevelFileError> Error;  // none when the whole text was read
};

LevelReadResult ReadLevelData(std::string_view text);
LevelReadResult ReadLevelFile(const std::filesystem::path& path);

// The level text: Root with Size, Notice (Order; "" when there is none) and Items (Item0, Item1, ...).
std::string WriteLevelText(const LevelData& level);

// Writes the level text to `path`, replacing an existing file only once the new one is complete.
// On failure returns false and describes the problem in `error`.
bool WriteLevelFile(const std::filesystem::path& path, const LevelData& level, std::string* error);

// "8,4,6" from {8, 4, 6}; "" from an empty list.
std::string FormatOrder(const std::vector<int>& order);

// Splits at ","; each part that is an integer (white space around it allowed) is kept, others skipped.
std::vector<int> ParseOrder(std::string_view text);

// A whole decimal integer with optional sign and surrounding white space, or none.
std::optional<int> ParseInteger(std::string_view text);

// "Level_" + number: the text asset name of a level file.
std::string LevelAssetName(int number);

// The source folder of the content bundle "ConfigData" below the application data path: the level
// configuration and the folder "Levels".
std::filesystem::path LevelSourceFolder(const std::filesystem::path& dataPath);

// The file the editor writes level `number` to below the application data path.
std::filesystem::path LevelFilePath(const std::filesystem::path& dataPath, int number);

// The number of a file named "Level_" + number + ".txt" with the number written as the game writes it
// ("Level_7.txt"); none for any other name ("Level_07.txt", "Notes.txt").
std::optional<int> LevelNumberOfFile(const std::string& fileName);

// The level files in `folder` (see LevelNumberOfFile) by number.
std::map<int, std::filesystem::path> ListLevelFiles(const std::filesystem::path& folder);
