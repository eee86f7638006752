/*
 * Checks the device id, which is 32 hex digits. It is derived from the machine id and the data
 * folder, so the same pair gives the same id. Without a machine id it is random, and a file in the
 * data folder keeps it the same between calls.
 */
#include "platform/services/DeviceInfo.h"

#include <cctype>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/services/AtomicFile.h"
#include "platform/services/ScratchFolder.h"

namespace deckstar {
namespace {

using testing::ScratchFolder;

bool IsHexId(const std::string& id) {
    if (id.size() != 32) return false;
    // The cast matters because isxdigit is undefined for negative char values.
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

TEST(DeviceInfoTest, IdIsStablePerMachineAndInstallation) {
    const std::string machine = "3d1219c7c4c5404aaa1f6d2a48adfda4";
    const std::string id = DeviceInfo::DeriveDeviceId(machine, "/home/pat/.local/share/deckstar");
    EXPECT_TRUE(IsHexId(id));
    EXPECT_EQ(id, DeviceInfo::DeriveDeviceId(machine, "/home/pat/.local/share/deckstar"));
    EXPECT_NE(id, DeviceInfo::DeriveDeviceId(machine, "/home/sam/.local/share/deckstar"));
    // One changed digit in the machine id is enough to give another device id.
    EXPECT_NE(id, DeviceInfo::DeriveDeviceId("0d1219c7c4c5404aaa1f6d2a48adfda4", "/home/pat/.local/share/deckstar"));
    EXPECT_EQ(id.find(machine.substr(0, 8)), std::string::npos) << "machine id leaks";
}

TEST(DeviceInfoTest, WithoutAMachineIdARandomIdIsKeptInTheDataFolder) {
    ScratchFolder folder;
    const std::string first = DeviceInfo::DeviceIdFor("", folder.Path());
    EXPECT_TRUE(IsHexId(first));
    // The second call has to find the stored id; a newly drawn one would differ.
    EXPECT_EQ(DeviceInfo::DeviceIdFor("", folder.Path()), first);
    ScratchFolder other;
    EXPECT_NE(DeviceInfo::DeviceIdFor("", other.Path()), first);

    // Content that is not a valid id is replaced by a new one, which is then kept in turn.
    ASSERT_EQ(AtomicFile::Write(folder.Path() + DeviceInfo::DeviceIdFileName, "garbage"), 0);
    const std::string replaced = DeviceInfo::DeviceIdFor("", folder.Path());
    EXPECT_TRUE(IsHexId(replaced));
    EXPECT_EQ(DeviceInfo::DeviceIdFor("", folder.Path()), replaced);
}

TEST(DeviceInfoTest, ThisMachineHasAnIdThatIsNotTheUserName) {
    ScratchFolder folder;
    const std::string id = DeviceInfo::DeviceId(folder.Path());
    EXPECT_TRUE(IsHexId(id));
    EXPECT_EQ(id, DeviceInfo::DeviceId(folder.Path()));
    // USER may be unset or empty. An empty name has to be skipped, because find would report it at
    // position 0 and fail the check.
    if (const char* user = std::getenv("USER"); user && *user) {
        EXPECT_EQ(id.find(user), std::string::npos);
    }
    EXPECT_FALSE(DeviceInfo::DeviceModel().empty());
    EXPECT_NE(DeviceInfo::OperatingSystem().find("Linux"), std::string::npos);
}

}  // namespace
}  // namespace deckstar
