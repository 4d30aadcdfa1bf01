/*
 * Checks which source supplies the device identifier: a machine-id file holding 32 hex digits wins
 * and leaves nothing stored, while an unusable or absent one leads to a random id kept in the
 * given folder and returned again later.
 */
#include "engine/data/DeviceIdentifier.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using engine::DeviceIdentifier;

TEST(DeviceIdentifierTest, MachineIdWinsWhenReadable) {
    testing_support::TempFolder folder;
    std::ofstream(folder.Path() / "machine-id") << "0123456789abcdef0123456789abcdef\n";
    EXPECT_EQ(DeviceIdentifier::Get(folder.Path() / "machine-id", folder.Path()),
              "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(fs::exists(folder.Path() / DeviceIdentifier::kFileName));
}

TEST(DeviceIdentifierTest, WithoutMachineIdARandomIdIsMadeOnceAndKept) {
    testing_support::TempFolder folder;
    for (const char* machineId : {"", "not hex\n"}) {
        SCOPED_TRACE(machineId);
        // Without this removal the second round would read back the first round's id instead of
        // making one.
        fs::remove(folder.Path() / DeviceIdentifier::kFileName);
        std::ofstream(folder.Path() / "machine-id") << machineId;
        const fs::path missing = folder.Path() / "machine-id";
        const std::string first = DeviceIdentifier::Get(missing, folder.Path());
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(DeviceIdentifier::Get(missing, folder.Path()), first);
        EXPECT_EQ(DeviceIdentifier::Get(folder.Path() / "absent", folder.Path()), first);
    }
    testing_support::TempFolder other;
    // Two folders, each without a machine id, must get different ids.
    EXPECT_NE(DeviceIdentifier::Get(other.Path() / "absent", other.Path()),
              DeviceIdentifier::Get(folder.Path() / "absent", folder.Path()));
}

}  // namespace
