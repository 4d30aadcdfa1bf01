#pragma once
// The game's preference store: one PrefStore in the persistent data folder, opened on first use.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/PrefStore.h"

namespace engine {

class Prefs {
  public:
    static int32_t GetInt(std::string_view key, int32_t fallback = 0) {
        return Store().GetInt(key, fallback);
    }
    static std::string GetString(std::string_view key, std::string_view fallback = "") {
        return Store().GetString(key, fallback);
    }
    static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    // The flush: makes every write so far durable.
    static bool Save() { return Store().Save(); }

    // The open store; opens Paths::PersistentDataPath()/"prefs.json" when none is open.
    static PrefStore& Store();
    // Saves and closes the open store; the next access opens the file of the current data folder.
    // The application calls it when it ends.
    static void Close();

    static constexpr const char* kFileName = "prefs.json";
};

}  // namespace engine
