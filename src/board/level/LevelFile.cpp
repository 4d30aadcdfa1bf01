/*
 * Reads and writes level files as XML and maps level numbers to file names and back. ReadLevelText
 * checks the text and passes size, hint order and pieces to a visitor in document order;
 * ReadLevelData collects them into a LevelData, and ReadLevelFile does so from disk. Writing
 * builds the whole text first and puts it in place through a partial file. Readers return the
 * first error they meet and do not throw for a malformed level. The integer and XML error helpers
 * also serve the level configuration.
 */
#include "board/level/LevelFile.h"

#include <tinyxml2.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The result is a view into the caller's text, so it is valid only as long as that text. Text of
// blanks alone gives an empty view.
std::string_view TrimSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

std::string QuotedAttribute(const tinyxml2::XMLElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? "\"" + std::string(value) + "\"" : std::string("missing");
}

// out is written only on success, so a failed read leaves the caller's value alone.
std::optional<LevelFileError> ReadInt(const tinyxml2::XMLElement& element, const char* name,
                                      const std::string& path, int& out) {
    const char* value = element.Attribute(name);
    const std::optional<int> parsed = value ? ParseInteger(value) : std::nullopt;
    if (!parsed) {
        return LevelFileError{path,
                              std::string(name) + " is not an integer: " + QuotedAttribute(element, name)};
    }
    out = *parsed;
    return std::nullopt;
}

// line and column are already overwritten when the range check fails, so the caller must stop on
// an error, as ReadLevelText does.
std::optional<LevelFileError> ReadSize(const tinyxml2::XMLElement& element, int& line, int& column) {
    if (auto error = ReadInt(element, "Line", "Size", line)) return error;
    if (auto error = ReadInt(element, "Column", "Size", column)) return error;
    if (line < 1 || line > kMaxBoardSide || column < 1 || column > kMaxBoardSide) {
        return LevelFileError{"Size", "the board must have 1 to 20 rows and columns, not " +
                                          std::to_string(line) + " x " + std::to_string(column)};
    }
    return std::nullopt;
}

// The piece is filled in step by step and is complete only when no error is returned. Attributes
// are checked before the position, so a bad Type is reported ahead of a cell outside the board.
std::optional<LevelFileError> ReadPiece(const tinyxml2::XMLElement& element, const std::string& path,
                                        int line, int column, LevelPiece& piece) {
    const char* typeName = element.Attribute("Type");
    const std::optional<ItemType> type = typeName ? ParseItemType(typeName) : std::nullopt;
    if (!type) return LevelFileError{path, "Type is not a piece kind: " + QuotedAttribute(element, "Type")};
    piece.Type = *type;
    if (auto error = ReadInt(element, "IndexX", path, piece.IndexX)) return error;
    if (auto error = ReadInt(element, "IndexY", path, piece.IndexY)) return error;
    if (auto error = ReadInt(element, "Tag", path, piece.Tag)) return error;
    // The caller keeps line at -1 until it has read a Size; without one there are no bounds to
    // check the cell against.
    if (line < 0) return LevelFileError{path, "a piece comes before the board's Size"};
    // Indexes count from 0: on a board of 5 rows IndexX runs from 0 to 4.
    if (piece.IndexX < 0 || piece.IndexX >= line || piece.IndexY < 0 || piece.IndexY >= column) {
        return LevelFileError{path, "cell " + std::to_string(piece.IndexX) + "," +
                                        std::to_string(piece.IndexY) + " is outside the board"};
    }
    return std::nullopt;
}

// Collects a level text into plain data.
class LevelDataCollector : public LevelFileVisitor {
  public:
    // Keeps a reference and fills the level directly, so the level must outlive the collector.
    explicit LevelDataCollector(LevelData& level) : level_(level) {}
    void OnSize(int line, int column) override {
        level_.Line = line;
        level_.Column = column;
    }
    // A second Notice replaces the order of the first. Without any Notice this is never called and
    // Order stays unset, which differs from an empty order.
    void OnNotice(std::vector<int> order) override { level_.Order = std::move(order); }
    void OnItem(const LevelPiece& piece) override { level_.Pieces.push_back(piece); }

  private:
    LevelData& level_;
};

// The data must reach the disk before the caller renames the file: fflush empties the library's
// buffer and fsync asks the system to store it. The file is closed whether or not that worked, and
// a failed close also counts as a failed write.
bool WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                         std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    return std::fclose(file) == 0 && written;
}

}  // namespace

std::string DescribeXmlError(const tinyxml2::XMLDocument& document) {
    if (document.ErrorID() == tinyxml2::XML_ERROR_EMPTY_DOCUMENT) return "the text is empty";
    std::string name = document.ErrorName();
    constexpr std::string_view kPrefix = "XML_ERROR_";
    if (name.starts_with(kPrefix)) name.erase(0, kPrefix.size());
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (char& c : name) c = c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + " at line " + std::to_string(document.ErrorLineNum());
}

std::string LevelFileError::Describe() const {
    return Element.empty() ? Message : Element + ": " + Message;
}

// The visitor is called while the text is still being read, so on an error it may already have
// received a size and some pieces. A caller that needs all or nothing must discard them itself.
std::optional<LevelFileError> ReadLevelText(std::string_view text, LevelFileVisitor& visitor) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        return LevelFileError{"", "not an XML text: " + DescribeXmlError(document)};
    }
    const tinyxml2::XMLNode* first = document.FirstChild();
    const tinyxml2::XMLElement* root = first ? first->ToElement() : nullptr;
    // A declaration or comment before the root is not an element and ends here as well.
    if (!root) return LevelFileError{"", "the text does not start with its root element"};

    int line = -1;
    int column = -1;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        // Elements with other names are skipped without an error.
        const std::string_view name = element->Name();
        if (name == "Size") {
            // A later Size could leave the pieces placed so far outside the board.
            if (line >= 0) return LevelFileError{"Size", "the level has more than one Size"};
            if (auto error = ReadSize(*element, line, column)) return error;
            visitor.OnSize(line, column);
        } else if (name == "Notice") {
            // Attribute returns null when Order is absent; that is read as an empty order.
            const char* order = element->Attribute("Order");
            visitor.OnNotice(ParseOrder(order ? order : ""));
        } else if (name == "Items") {
            // The names of the children are not checked: each one is read as a piece, and its name
            // serves only to locate an error.
            for (const tinyxml2::XMLElement* item = element->FirstChildElement(); item;
                 item = item->NextSiblingElement()) {
                LevelPiece piece;
                if (auto error =
                        ReadPiece(*item, "Items/" + std::string(item->Name()), line, column, piece)) {
                    return error;
                }
                visitor.OnItem(piece);
            }
        }
    }
    // Reached when there is no Size and no piece either, since a piece without a Size has already
    // failed.
    if (line < 0) return LevelFileError{"Size", "the level has no Size element"};
    return std::nullopt;
}

// On an error the level still holds whatever was collected before it, so Error must be checked
// before Level is used.
LevelReadResult ReadLevelData(std::string_view text) {
    LevelReadResult result;
    LevelDataCollector collector(result.Level);
    result.Error = ReadLevelText(text, collector);
    return result;
}

LevelReadResult ReadLevelFile(const std::filesystem::path& path) {
    std::error_code code;
    // On Linux a folder can be opened as a stream and then gives no text, which would be reported
    // as an empty file.
    if (std::filesystem::is_directory(path, code))
        return {LevelData{}, LevelFileError{"", "is a folder, not a file"}};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {LevelData{}, LevelFileError{"", "the file cannot be read"}};
    std::ostringstream text;
    text << in.rdbuf();
    return ReadLevelData(text.str());
}

// A Notice is written even when the level has no order, so such a level reads back with an empty
// order rather than none.
std::string WriteLevelText(const LevelData& level) {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("Root");
    document.InsertEndChild(root);

    // Size must come before Items, because ReadPiece refuses a piece while the board's size is
    // unknown.
    tinyxml2::XMLElement* size = root->InsertNewChildElement("Size");
    size->SetAttribute("Line", level.Line);
    size->SetAttribute("Column", level.Column);

    tinyxml2::XMLElement* notice = root->InsertNewChildElement("Notice");
    notice->SetAttribute("Order", FormatOrder(level.Order.value_or(std::vector<int>{})).c_str());

    tinyxml2::XMLElement* items = root->InsertNewChildElement("Items");
    for (size_t i = 0; i < level.Pieces.size(); ++i) {
        const LevelPiece& piece = level.Pieces[i];
        tinyxml2::XMLElement* item = items->InsertNewChildElement(("Item" + std::to_string(i)).c_str());
        // The name is a string_view, which does not promise a closing null character; the
        // temporary string supplies one, and SetAttribute copies the text.
        item->SetAttribute("Type", std::string(ItemTypeName(piece.Type)).c_str());
        item->SetAttribute("IndexX", piece.IndexX);
        item->SetAttribute("IndexY", piece.IndexY);
        item->SetAttribute("Tag", piece.Tag);
    }

    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    return printer.CStr();
}

// The old file stays in place until the new one is complete: the text goes to a ".partial" file
// beside it, which then takes its name. On failure the partial file is removed and the reason goes
// to error, which may be null.
bool WriteLevelFile(const std::filesystem::path& path, const LevelData& level, std::string* error) {
    std::error_code code;
    // A failure here is not checked on its own: without the folder, opening the partial file fails
    // and is reported.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), code);
    // In the same folder, so the rename stays within one file system; it could not cross to
    // another.
    std::filesystem::path partial = path;
    partial += ".partial";
    if (!WriteWholeFile(partial, WriteLevelText(level))) {
        // Saved first, because remove may change errno.
        const int reason = errno;
        std::filesystem::remove(partial, code);
        if (error) *error = "cannot write " + path.string() + ": " + std::strerror(reason);
        return false;
    }
    std::filesystem::rename(partial, path, code);
    if (code) {
        // Copied before remove, which overwrites the code.
        const std::string reason = code.message();
        std::filesystem::remove(partial, code);
        if (error) *error = "cannot replace " + path.string() + ": " + reason;
        return false;
    }
    return true;
}

// The inverse of ParseOrder: 8, 6, 2 becomes "8,6,2", and an empty order an empty text.
std::string FormatOrder(const std::vector<int>& order) {
    std::string text;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(order[i]);
    }
    return text;
}

// Parts that are not integers are dropped without an error, so "8,,x,2" gives 8 and 2. The values
// need not be directions; OrderMoves checks that.
std::vector<int> ParseOrder(std::string_view text) {
    std::vector<int> order;
    if (text.empty()) return order;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string_view part =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        if (const std::optional<int> value = ParseInteger(part)) order.push_back(*value);
        // The last part has no comma after it, so the loop ends only once that part has been read.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return order;
}

// The whole text must be one int, apart from blanks around it: "12a", an empty text and
// 3000000000, which does not fit, all give none.
std::optional<int> ParseInteger(std::string_view text) {
    text = TrimSpace(text);
    // from_chars takes a minus but no plus, so the plus is removed by hand. Without the second
    // test "+-5" would then pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int value = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (code != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string LevelAssetName(int number) {
    return "Level_" + std::to_string(number);
}

std::filesystem::path LevelSourceFolder(const std::filesystem::path& dataPath) {
    return dataPath / "[AssetsBundleSource]" / "ConfigData";
}

std::filesystem::path LevelFilePath(const std::filesystem::path& dataPath, int number) {
    return LevelSourceFolder(dataPath) / "Levels" / (LevelAssetName(number) + ".txt");
}

// The two tests ensure at least 10 characters, 6 in front and 4 behind, so the subtraction below
// cannot wrap. For "Level_12.txt" the middle part is 12 - 10 = 2 characters long.
std::optional<int> LevelNumberOfFile(const std::string& fileName) {
    if (!fileName.starts_with("Level_") || !fileName.ends_with(".txt")) return std::nullopt;
    // The game looks a level up by its asset name: "Level_07" or "Level_+7" would never be found.
    const std::optional<int> number = ParseInteger(fileName.substr(6, fileName.size() - 10));
    // Building the name again from the number catches every other spelling: "Level_07.txt" gives
    // 7, whose name is "Level_7.txt", so it is refused.
    if (!number || fileName != LevelAssetName(*number) + ".txt") return std::nullopt;
    return number;
}

// The folder may list its entries in any order; the map sorts them by number, so 10 comes after 9.
// A folder that cannot be opened gives an empty map.
std::map<int, std::filesystem::path> ListLevelFiles(const std::filesystem::path& folder) {
    std::map<int, std::filesystem::path> files;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
        // Only the name counts, so a folder called Level_3.txt is listed too; ReadLevelFile then
        // reports it.
        if (const std::optional<int> number = LevelNumberOfFile(entry.path().filename().string()))
            files[*number] = entry.path();
    }
    return files;
}
