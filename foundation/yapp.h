// Services of the application instance: the OS version code, the named
// application mutex and the numbered instance lock files.
#pragma once

#include "foundation/yhandle.h"
#include "foundation/ystr.h"

#include <cstdint>

class YApp {
public:
    YApp() = default;
    virtual ~YApp();
    YApp(const YApp&) = delete;
    YApp& operator=(const YApp&) = delete;

    // Creates (or opens) the named mutex, not owned; ignored for an empty name.
    static void CreateInstanceMutex(const YStr& name);
    // Closes the application mutex and forgets its name and the flag.
    static void CloseInstanceMutex();
    static const YStr& InstanceName();
    static HANDLE InstanceMutex();
    // Set when the mutex already existed.
    static bool AnotherInstance();
};

// The OS version code; also stored process-wide.
std::uint32_t YGetWindowsVersion();
// The code last computed by YGetWindowsVersion (0 before the first call).
std::uint32_t YApp_WindowsVersion();
// The code of a version record (major, minor, service-pack major, platform).
std::uint32_t YWindowsVersionCode(std::uint32_t major, std::uint32_t minor,
                                  std::uint32_t servicePackMajor, std::uint32_t platform);
// The lowest code the program runs on (Windows XP with service pack 3).
constexpr std::uint32_t kYMinWindowsVersion = 0x200513;
constexpr int kYInstanceLockMax = 49;

// Takes the lowest free lock file base + ".lock." + "%03d" (001 to 049) and
// holds it open; an empty base is the executable's path without extension.
// False when this process holds a lock already or no number is free
// (number 0). existed: the file was left behind by an earlier run.
bool YApp_AcquireInstanceLock(const YStr& base, int& number, bool& existed);
// Closes and deletes the lock file; nothing when no lock is held.
void YApp_ReleaseInstanceLock();
// The path of the held lock file (empty when none).
const YStr& YApp_InstanceLockPath();
