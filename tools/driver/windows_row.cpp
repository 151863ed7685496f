#include "tools/driver/windows_row.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "tools/driver/wine_test.h"

namespace wtest {

namespace {

// The start-up table, row by row, as Wine reports the versions: a 32-bit
// program in a win64 prefix runs under WOW64 (IsWow64Process says so), which
// decides only on NT 5. NT 4.0 and Windows 98 are reported under WOW64 too,
// in a win64 prefix, where the lane runs more steadily than in a win32 one.
const WindowsRow kRows[] = {
    {"", "win64", VER_PLATFORM_WIN32_NT, 6, 1, true, true},         // Wine's default
    {"vista", "win64", VER_PLATFORM_WIN32_NT, 6, 0, true, true},    // NT 6 and later
    {"winxp64", "win64", VER_PLATFORM_WIN32_NT, 5, 2, true, true},  // NT 5 under WOW64
    {"winxp", "win32", VER_PLATFORM_WIN32_NT, 5, 1, false, false},  // 32-bit NT 5
    {"win2k", "win32", VER_PLATFORM_WIN32_NT, 5, 0, false, false},
    {"nt40", "win64", VER_PLATFORM_WIN32_NT, 4, 0, false, false},
    {"win98", "win64", VER_PLATFORM_WIN32_WINDOWS, 4, 10, false, false},  // not NT
};

std::string environment(const char* name, const char* otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : otherwise;
}

const WindowsRow& findRow() {
    const std::string version = environment("PANSET_WINE_VERSION", "");
    const std::string arch = environment("PANSET_WINE_ARCH", "win64");
    for (const WindowsRow& row : kRows) {
        if (version == row.wineVersion && arch == row.arch) return row;
    }
    fail(__FILE__, __LINE__,
         "no row for Windows version '" + version + "' in a " + arch + " prefix");
    return kRows[0];
}

}  // namespace

const WindowsRow& windowsRow() {
    static const WindowsRow& row = findRow();
    return row;
}

bool versionRowRun() { return windowsRow().wineVersion[0] != '\0'; }

void checkReportedVersion() {
    if (!versionRowRun()) return;  // whatever Wine's default is
    const WindowsRow& row = windowsRow();
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    WCHECK(GetVersionExA(&info));
    WCHECK_EQ(info.dwPlatformId, static_cast<DWORD>(row.platformId));
    WCHECK_EQ(info.dwMajorVersion, static_cast<DWORD>(row.major));
    WCHECK_EQ(info.dwMinorVersion, static_cast<DWORD>(row.minor));
}

std::string objectName(const std::string& name) {
    return windowsRow().globalNames ? "Global\\" + name : name;
}

std::string otherObjectName(const std::string& name) {
    return windowsRow().globalNames ? name : "Global\\" + name;
}

}  // namespace wtest
