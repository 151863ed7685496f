// The installers of the build tree (installers/<STEM>-setup.exe), run the way
// a user or an administrator does: a silent install into the fresh prefix
// puts the program, its help file, nplink.dll where the program uses it, a
// Start-menu folder and an uninstall entry in place; the installed program
// starts in its folder to its printer list, and its Help command opens its
// own help file; the setup refuses to run over the running program with a
// message; a silent uninstall removes everything it installed and keeps the
// user's own files (a setting file saved in the program folder and the
// working settings file).
#include <shlobj.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/driver/printer_dialog.h"
#include "tools/driver/shell_driver.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/wine_test.h"

namespace {

struct InstallCase {
    const char* stem;
    bool lanLibrary;         // nplink.dll goes with the program
    bool allUsers;           // administrator install: HKLM and the common Start menu
    const char* userFile;    // a setting file the user saves in the program folder
    const char* workingIni;  // the working settings file of the LED panel
    const char* helpTitle;   // the title of the program's help file
    bool checkProgram;       // starts the installed program and the setup beside it
    bool checkHelp;          // runs to the pages and opens the help
};

const InstallCase kCases[] = {
    {"PANSETA2", true, true, "mine.a2f", "tr51ace.ini", "PANSET for TR5100Ace Help", true, false},
    {"PANSETB1", false, false, "mine.b1f", "pansetb1.ini", "PANSET Help", true, true},
    // A product name with a "/" in it.
    {"PANSET", false, true, "mine.pst", "panset.ini", "", false, false},
    {"PANSETB2", true, true, "mine.b2f", "tr53ace.ini", "", false, false},
    {"PANSETA1", false, false, "mine.a1f", "panseta1.ini", "", false, false},
};

std::string hostPathToWine(const std::string& path) {
    std::string out = "Z:" + path;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

std::string installerPath(const char* stem) {
    const char* build = std::getenv("PANSET_BUILD_DIR");
    if (build == nullptr) return {};
    return hostPathToWine(build) + "\\installers\\" + stem + "-setup.exe";
}

bool exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string uninstallKey(const char* stem) {
    return std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Korvent ") + stem;
}

std::string registryText(HKEY root, const std::string& key, const char* value) {
    char buffer[MAX_PATH] = {};
    DWORD size = sizeof buffer;
    if (RegGetValueA(root, key.c_str(), value, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS)
        return {};
    return buffer;
}

bool keyExists(HKEY root, const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

std::string menuFolder(bool allUsers) {
    char folder[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, allUsers ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS, nullptr, 0,
                     folder);
    return std::string(folder) + "\\Korvent Dot Matrix Printer utility";
}

// The names in a folder (files and folders alike).
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

// The folder that holds a program's folder: where pansetctl.exe goes.
std::string parentOf(const std::string& folder) {
    return folder.substr(0, folder.find_last_of('\\'));
}

// pansetctl.exe as installed runs and names its version.
bool frontEndRuns(const std::string& sharedFolder) {
    const std::string exe = sharedFolder + "\\pansetctl.exe";
    wtest::Process process = wtest::start(exe, "--version");
    if (process.handle == nullptr) return false;
    DWORD exitCode = 1;
    const bool ended = wtest::waitExit(process, 60000, &exitCode);
    wtest::kill(process);
    return ended && exitCode == 0;
}

bool runToEnd(const std::string& program, const std::string& arguments, DWORD* exitCode) {
    wtest::Process process = wtest::start(program, arguments);
    if (process.handle == nullptr) return false;
    const bool ended = wtest::waitExit(process, 120000, exitCode);
    wtest::kill(process);
    return ended;
}

// A top-level window of the process whose caption is `caption`.
HWND waitCaption(DWORD processId, const std::string& caption, DWORD timeoutMs) {
    HWND found = nullptr;
    wtest::waitUntil(
        [&] {
            found = wtest::waitWindow(processId, nullptr, caption.c_str(), 50);
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

void checkRefusedWhileRunning(const InstallCase& c, const std::string& setup,
                              const std::string& folder) {
    const std::string exe = folder + "\\" + c.stem + ".exe";
    FILETIME before{}, after{};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(exe.c_str(), GetFileExInfoStandard, &data))
        before = data.ftLastWriteTime;

    wtest::Process setupProcess = wtest::start(setup);
    HWND box = wtest::waitMessageBox(setupProcess.id, 30000);
    WCHECK(box != nullptr);
    if (box != nullptr) {
        const std::string text = wtest::messageBoxText(box);
        WCHECK(text.find(std::string(c.stem) + " is running") != std::string::npos);
        WCHECK(text.find("Finish") != std::string::npos);
        wtest::screenshot(std::string("Installer-") + c.stem + "-running");
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    DWORD exitCode = 0;
    WCHECK(wtest::waitExit(setupProcess, 30000, &exitCode));
    WCHECK(exitCode != 0);
    wtest::kill(setupProcess);
    if (GetFileAttributesExA(exe.c_str(), GetFileExInfoStandard, &data))
        after = data.ftLastWriteTime;
    WCHECK(CompareFileTime(&before, &after) == 0);
}

// Started from its Start-menu entry the program runs in its folder. It lists
// the printers; the setup refuses to run beside it; Cancel ends it.
void checkInstalledProgram(const InstallCase& c, const std::string& setup,
                           const std::string& folder) {
    const std::string printer = std::string("Installed ") + c.stem;
    wtest::SeedPrinter seed;
    seed.name = printer;
    seed.driver = wtest::shellProgram(c.stem).driver;
    seed.port = "USB009";
    WCHECK(wtest::addPrinter(seed));

    wtest::Process process = wtest::start(folder + "\\" + c.stem + ".exe", "", folder);
    HWND selection = wtest::waitSelectionDialog(process.id, 30000);
    WCHECK(selection != nullptr);
    if (selection != nullptr) {
        WCHECK(wtest::waitUntilListed(selection, printer, 10000));
        wtest::screenshot(std::string("Installed-") + c.stem + "-printers");
        checkRefusedWhileRunning(c, setup, folder);
        wtest::pressButton(selection, wtest::kSelectionCancel);
    }
    DWORD exitCode = 1;
    WCHECK(wtest::waitExit(process, 20000, &exitCode));
    WCHECK_EQ(exitCode, 0u);
    wtest::kill(process);
    WCHECK(wtest::deletePrinter(printer));
}

// The Help command of the installed program opens the help file of its
// folder: the help window carries that file's title.
void checkHelp(const InstallCase& c, const std::string& folder) {
    wtest::ShellProgram program = wtest::shellProgram(c.stem);
    const std::string exe = folder + "\\" + c.stem + ".exe";
    program.exe = exe.c_str();
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(folder.c_str());
    wtest::Process process;
    HWND window = wtest::startToPages(program, process, std::string("Help ") + c.stem);
    SetCurrentDirectoryA(previous);
    WCHECK(window != nullptr);
    if (window == nullptr) {
        wtest::kill(process);
        return;
    }
    PostMessageA(window, WM_COMMAND, 40008, 0);
    HWND help = waitCaption(process.id, c.helpTitle, 20000);
    WCHECK(help != nullptr);
    if (help != nullptr) {
        wtest::screenshot(std::string("Help-") + c.stem);
        PostMessageA(help, WM_CLOSE, 0, 0);
    }
    WCHECK(wtest::quitWithoutSaving(window, process));
    wtest::kill(process);
}

void checkInstallCycle(const InstallCase& c) {
    const std::string setup = installerPath(c.stem);
    WCHECK(exists(setup));
    if (!exists(setup)) return;
    const HKEY root = c.allUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;

    DWORD exitCode = 1;
    WCHECK(runToEnd(setup, "/S", &exitCode));
    WCHECK_EQ(exitCode, 0u);
    const std::string folder = registryText(root, uninstallKey(c.stem), "InstallLocation");
    WCHECK(!folder.empty());
    if (folder.empty()) return;
    WCHECK(registryText(root, uninstallKey(c.stem), "UninstallString").find("uninstall.exe") !=
           std::string::npos);
    WCHECK(!registryText(root, uninstallKey(c.stem), "DisplayName").empty());

    const std::string exe = folder + "\\" + c.stem + ".exe";
    const std::string chm = folder + "\\" + c.stem + ".CHM";
    const std::string nplink = folder + "\\nplink.dll";
    const std::string uninstaller = folder + "\\uninstall.exe";
    WCHECK(exists(exe));
    WCHECK(exists(chm));
    WCHECK_EQ(exists(nplink), c.lanLibrary);
    WCHECK(exists(uninstaller));
    // The program and its help, by names a file may have, and nothing else.
    const std::vector<std::string> shortcuts = namesIn(menuFolder(c.allUsers));
    WCHECK_EQ(shortcuts.size(), 2u);
    for (const std::string& shortcut : shortcuts) {
        WCHECK(shortcut.size() > 4 && shortcut.substr(shortcut.size() - 4) == ".lnk");
    }
    const std::string shared = parentOf(folder);
    WCHECK(frontEndRuns(shared));

    if (c.checkProgram) checkInstalledProgram(c, setup, folder);
    if (c.checkHelp) checkHelp(c, folder);

    // The user's own files.
    const std::string userFile = folder + "\\" + c.userFile;
    HANDLE file = CreateFileA(userFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    WCHECK(file != INVALID_HANDLE_VALUE);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    WCHECK(wtest::writeWorkingSettings(c.workingIni, std::string(16, '\1')));

    exitCode = 1;
    WCHECK(runToEnd(uninstaller, "/S", &exitCode));
    WCHECK_EQ(exitCode, 0u);
    // The uninstaller finishes from a copy of itself in the temporary folder;
    // the registry entry goes last.
    WCHECK(wtest::waitUntil(
        [&] {
            return !exists(uninstaller) && !exists(exe) && !keyExists(root, uninstallKey(c.stem));
        },
        60000));
    WCHECK(!exists(exe));
    WCHECK(!exists(chm));
    WCHECK(!exists(nplink));
    WCHECK(!exists(uninstaller));
    WCHECK(!keyExists(root, uninstallKey(c.stem)));
    WCHECK(!exists(menuFolder(c.allUsers)));
    WCHECK(!exists(shared + "\\pansetctl.exe"));
    WCHECK(exists(userFile));
    WCHECK(namesIn(folder) == std::vector<std::string>{c.userFile});
    WCHECK(exists(wtest::workingSettingsFile(c.workingIni)));

    DeleteFileA(userFile.c_str());
    RemoveDirectoryA(folder.c_str());
    wtest::removeWorkingSettings(c.workingIni);
}

// One pansetctl.exe serves every program of a scope: it stays while
// another program is installed there and goes with the last one.
void checkSharedFrontEnd() {
    const char* stems[] = {"PANSETA2", "PANSETB2"};  // both for all users
    std::string folders[2];
    for (int i = 0; i < 2; ++i) {
        DWORD exitCode = 1;
        WCHECK(runToEnd(installerPath(stems[i]), "/S", &exitCode));
        WCHECK_EQ(exitCode, 0u);
        folders[i] = registryText(HKEY_LOCAL_MACHINE, uninstallKey(stems[i]), "InstallLocation");
    }
    WCHECK(!folders[0].empty() && parentOf(folders[0]) == parentOf(folders[1]));
    const std::string frontEnd = parentOf(folders[0]) + "\\pansetctl.exe";
    for (int i = 0; i < 2; ++i) {
        DWORD exitCode = 1;
        WCHECK(runToEnd(folders[i] + "\\uninstall.exe", "/S", &exitCode));
        WCHECK(wtest::waitUntil(
            [&] { return !keyExists(HKEY_LOCAL_MACHINE, uninstallKey(stems[i])); }, 60000));
        WCHECK_EQ(exists(frontEnd), i == 0);
    }
}

}  // namespace

int main() {
    for (const InstallCase& c : kCases) checkInstallCycle(c);
    checkSharedFrontEnd();
    return wtest::finish();
}
