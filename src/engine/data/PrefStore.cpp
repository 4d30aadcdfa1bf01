/*
 * Keeps preferences in a sorted map and mirrors them to a JSON file with one earlier copy beside
 * it. The constructor loads the file or falls back to the copy; setters and deletions change only
 * the map and raise unsaved_, which Save() needs to see before it writes. Each entry caches its
 * own JSON text, so a save rebuilds only entries whose text is empty. Nothing here takes a lock,
 * so threads sharing a store must coordinate themselves.
 */
#include "engine/data/PrefStore.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/Log.h"
#include "engine/data/AtomicFile.h"

namespace engine {
namespace fs = std::filesystem;
using json = nlohmann::json;
namespace {

std::optional<int32_t> AsInt32(const json& value) {
    // Unsigned is tested first because is_number_integer() is true for it too, and
    // 18446744073709551615 read as int64_t would turn into -1 and pass the range check. 2147483647
    // is accepted, 2147483648 is not, and fractions match neither branch.
    if (value.is_number_unsigned()) {
        auto number = value.get<uint64_t>();
        if (number <= INT32_MAX) return static_cast<int32_t>(number);
    } else if (value.is_number_integer()) {
        auto number = value.get<int64_t>();
        if (number >= INT32_MIN && number <= INT32_MAX) return static_cast<int32_t>(number);
    }
    return std::nullopt;
}

}  // namespace

PrefStore::PrefStore(fs::path file) : file_(std::move(file)) {
    Load();
}

PrefStore::~PrefStore() {
    // The result is dropped, since Save() has already logged a failure.
    Save();
}

fs::path PrefStore::PreviousCopyFile() const {
    // Appends to the whole name, so "prefs.json" gives "prefs.json.bak" in the same folder, where
    // a rename can move the file.
    return fs::path(file_).concat(".bak");
}

void PrefStore::Load() {
    std::error_code error;
    const bool present = fs::exists(file_, error);
    if (present && LoadFrom(file_)) return;
    if (present) {
        Log::Error("preferences file " + file_.string() + " is damaged; using the last good copy");
        // Set aside so that the next save does not keep it as the previous copy.
        fs::rename(file_, fs::path(file_).concat(".damaged"), error);
    }
    const fs::path previous = PreviousCopyFile();
    if (fs::exists(previous, error)) {
        if (LoadFrom(previous)) {
            if (!present) Log::Warning("preferences restored from " + previous.string());
            // Makes the next save write the main file again even if no value changes.
            unsaved_ = true;
            return;
        }
        Log::Error("preferences copy " + previous.string() + " is damaged too; starting empty");
    } else if (present) {
        Log::Error("no good copy of the preferences; starting empty");
    }
    // unsaved_ stays false, so starting empty writes no file until something is set.
    values_.clear();
}

bool PrefStore::LoadFrom(const fs::path& file) {
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) return false;
    // With exceptions off, broken JSON yields a discarded value, which the object test below
    // rejects along with arrays and plain values.
    json document = json::parse(*text, nullptr, false);
    if (!document.is_object()) return false;
    Entries loaded;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            loaded.emplace(key, Entry{value.get<std::string>(), {}});
        } else if (std::optional<int32_t> number = AsInt32(value)) {
            loaded.emplace(key, Entry{*number, {}});
        } else {
            // One value of another kind, such as 1.5, true or null, rejects the whole file. As
            // entries are gathered in `loaded` first, values_ is untouched by a failed load.
            return false;
        }
    }
    values_ = std::move(loaded);
    return true;
}

int32_t PrefStore::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // get_if gives null when the entry holds a string, which leads to the fallback instead of an
    // exception.
    const int32_t* value = std::get_if<int32_t>(&it->second.value);
    return value ? *value : fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* value = std::get_if<std::string>(&it->second.value);
    return value ? *value : std::string(fallback);
}

void PrefStore::SetInt(std::string_view key, int32_t value) {
    SetValue(key, value);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    SetValue(key, std::string(value));
}

void PrefStore::SetValue(std::string_view key, Value value) {
    auto it = values_.find(key);
    // The variant comparison below covers the kind as well: the number 5 over the string "5" is a
    // change. A changed entry is replaced whole, which empties its `saved` text and so has
    // Serialized() build it anew.
    if (it == values_.end()) {
        values_.emplace(std::string(key), Entry{std::move(value), {}});
    } else if (it->second.value == value) {
        return;  // nothing to save
    } else {
        it->second = Entry{std::move(value), {}};
    }
    unsaved_ = true;
}

bool PrefStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key leaves unsaved_ alone, so it causes no write.
    if (it == values_.end()) return;
    values_.erase(it);
    unsaved_ = true;
}

void PrefStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    unsaved_ = true;
}

// The text a JSON object of the values dumps to with tab indents, put together entry by entry: the
// entries are already in key order, and a save usually changes only a few of them.
std::string PrefStore::Serialized() {
    if (values_.empty()) return "{}";
    // Text that is not valid UTF-8 is written with replacement characters instead of failing the save.
    const auto quoted = [](const std::string& text) {
        // Dumping through a JSON string adds the quotes and escapes; the default error handler
        // would throw on invalid UTF-8.
        return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
    };
    std::string text = "{";
    const char* separator = "\n\t";
    for (auto& [key, entry] : values_) {
        // Empty can only mean "not built yet", as a finished text holds at least the quoted key
        // and a colon. The integer 1 under "a" becomes "a": 1, with the separators added outside
        // the cached text.
        if (entry.saved.empty()) {
            const int32_t* number = std::get_if<int32_t>(&entry.value);
            entry.saved = quoted(key) + ": " +
                          (number ? std::to_string(*number) : quoted(std::get<std::string>(entry.value)));
        }
        text += separator;
        separator = ",\n\t";
        text += entry.saved;
    }
    text += "\n}";
    return text;
}

bool PrefStore::Save() {
    if (!unsaved_) return true;
    std::string text = Serialized();
    std::error_code ignored;
    // An error here needs no handling of its own: if the folder is missing, the write below fails
    // and reports it.
    fs::create_directories(file_.parent_path(), ignored);
    if (std::string error = WriteFileAtomically(file_, text, PreviousCopyFile()); !error.empty()) {
        Log::Error("cannot save preferences: " + error);
        return false;
    }
    // Cleared only after a successful write, so a failed save is tried again by the next Save() or
    // the destructor.
    unsaved_ = false;
    return true;
}

}  // namespace engine
