/*
 * Reads the platform and version through GetVersionExA and the 32-bit layer through
 * IsWow64Process, both looked up at run time, then classifies them.
 */
#include "session/operating_system_win.h"

#include "session/proc_address_win.h"

namespace panset {

namespace {

using GetVersionExFunction = BOOL(WINAPI*)(OSVERSIONINFOA*);
using IsWow64Function = BOOL(WINAPI*)(HANDLE, PBOOL);

}  // namespace

bool ReadOperatingSystem(OsDecision& decision) {
    bool isNt = true;
    // Without GetVersionExA the system is taken as NT 6, which gives the wide spooler and global
    // names.
    unsigned major = 6;
    auto getVersion =
        procAddress<GetVersionExFunction>(GetModuleHandleA("kernel32.dll"), "GetVersionExA");
    if (getVersion != nullptr) {
        OSVERSIONINFOEXA extended{};
        // The extended structure is tried first. A system that rejects its size gets the cleared
        // basic one, and the cast works because the extended structure begins with the basic
        // fields.
        extended.dwOSVersionInfoSize = sizeof extended;  // 156
        OSVERSIONINFOA* info = reinterpret_cast<OSVERSIONINFOA*>(&extended);
        if (!getVersion(info)) {
            extended = OSVERSIONINFOEXA{};
            extended.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);  // 148
            if (!getVersion(info)) return false;
        }
        isNt = extended.dwPlatformId == VER_PLATFORM_WIN32_NT;
        major = extended.dwMajorVersion;
    }
    BOOL wow64 = FALSE;
    auto isWow64 = procAddress<IsWow64Function>(GetModuleHandleA("kernel32"), "IsWow64Process");
    // A failing IsWow64Process counts as not running under the 32-bit layer.
    if (isWow64 != nullptr && !isWow64(GetCurrentProcess(), &wow64)) wow64 = FALSE;
    decision = classifyOperatingSystem(isNt, major, wow64 != FALSE);
    return true;
}

}  // namespace panset
