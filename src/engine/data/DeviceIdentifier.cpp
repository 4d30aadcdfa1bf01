/*
 * Looks for an identifier in the machine's id file, then in the data folder, and makes a random
 * one when neither holds a usable line. A new id is written to the data folder, so later calls
 * find it there.
 */
#include "engine/data/DeviceIdentifier.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <random>

#include "engine/Log.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/Paths.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The file's first line when it is a non-empty run of hexadecimal digits.
std::optional<std::string> ReadHexId(const fs::path& file) {
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) return std::nullopt;
    // Without a line break find returns npos, and substr then takes the whole text.
    std::string id = text->substr(0, text->find('\n'));
    const bool hex = std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c); });
    // The empty check is needed because all_of is true for an empty string.
    if (id.empty() || !hex) return std::nullopt;
    return id;
}

std::string RandomHexId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::string id;
    for (int i = 0; i < 32; ++i) id += kHex[random() % 16];
    return id;
}

}  // namespace

std::string DeviceIdentifier::Get() {
    return Get("/etc/machine-id", Paths::PersistentDataPath());
}

std::string DeviceIdentifier::Get(const fs::path& machineIdFile, const fs::path& dataFolder) {
    if (std::optional<std::string> machineId = ReadHexId(machineIdFile)) return *machineId;
    const fs::path kept = dataFolder / kFileName;
    if (std::optional<std::string> keptId = ReadHexId(kept)) return *keptId;
    std::string id = RandomHexId();
    // A failed write is just logged: the caller still gets an id, but the next call will not find
    // it and makes another.
    if (std::string error = WriteFileAtomically(kept, id + "\n"); !error.empty())
        Log::Error("cannot keep the device id: " + error);
    return id;
}

}  // namespace engine
