// The row of the start-up version table that the test prefix stands for:
// the Windows version Wine reports there (PANSET_WINE_VERSION, set by
// scripts/wine-env.sh) in a 32-bit or 64-bit prefix (PANSET_WINE_ARCH), and
// what the programs must then decide.
#pragma once

#include <string>

namespace wtest {

struct WindowsRow {
    const char* wineVersion;  // Wine's name for it; "" for Wine's default
    const char* arch;         // the prefix: "win32" or "win64"
    // What the programs (and the test itself) see.
    unsigned platformId;  // VER_PLATFORM_WIN32_WINDOWS or VER_PLATFORM_WIN32_NT
    unsigned major;
    unsigned minor;
    // What they must decide: the Global\ prefix on the names of the
    // single-instance mutex and the mailbox, and the application-data
    // folder (else the program folder) as the data folder.
    bool globalNames;
    bool appDataFolder;
};

// The row of this prefix; a prefix of no known row fails the test and
// counts as Wine's default.
const WindowsRow& windowsRow();
// True when the prefix reports another version than Wine's default.
bool versionRowRun();

// Checks that the system reports the row's version to the test itself, so
// that a prefix where the setting did not take fails instead of testing the
// default row twice (Wine's default itself is not checked).
void checkReportedVersion();

// A name of the programs' objects as the row gives it ("Global\" + name or
// the name alone), and as it must not be.
std::string objectName(const std::string& name);
std::string otherObjectName(const std::string& name);

}  // namespace wtest
