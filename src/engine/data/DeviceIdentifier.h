#pragma once
// The device's unique identifier text: the system's machine id when readable, else a random id made
// once and kept in the persistent data folder.
#include <filesystem>
#include <string>

namespace engine {

class DeviceIdentifier {
  public:
    // From /etc/machine-id, else "device-id" in Paths::PersistentDataPath().
    static std::string Get();
    // The same lookup with the two places given.
    static std::string Get(const std::filesystem::path& machineIdFile,
                           const std::filesystem::path& dataFolder);

    static constexpr const char* kFileName = "device-id";
};

}  // namespace engine
