#pragma once

#include <string>
#include <string_view>

namespace deckstar {

// What the platform tells about the device: a stable identifier for the anonymous login,
// the model name and the operating system's name and version.
class DeviceInfo {
public:
    // Stable for one installation on one machine: a keyed hash of the machine id and the data
    // folder (the raw machine id never leaves the process). Without a machine id, a random
    // identifier kept in the data folder. 32 lower-case hex digits; never the user's name.
    static std::string DeviceId(const std::string& dataFolder);
    // The same for a given machine id (empty: none).
    static std::string DeviceIdFor(std::string_view machineId, const std::string& dataFolder);
    static std::string DeriveDeviceId(std::string_view machineId, std::string_view dataFolder);
    // The machine id of /etc/machine-id (or the D-Bus copy), empty when there is none.
    static std::string MachineId();

    // For example "LENOVO 20XW00" from the firmware tables, else the processor architecture.
    static std::string DeviceModel();
    // For example "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64".
    static std::string OperatingSystem();

    static constexpr const char* DeviceIdFileName = "/device.id";
};

}  // namespace deckstar
