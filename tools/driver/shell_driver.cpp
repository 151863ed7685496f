/*
 * Starts one of the shell programs in a test prefix and drives it through start-up to its main
 * window and tab pages. startToReadFailure adds a printer on an unreachable LAN port so the
 * start-up read fails, and startToPages answers that failure and any panel question to reach the
 * main window. The other functions read and write the working settings file under APPDATA and
 * operate the main window's tabs, combo boxes, tooltip and keyboard focus.
 */
#include "tools/driver/shell_driver.h"

#include <commctrl.h>

#include <cstdio>
#include <vector>

#include "tools/driver/printer_dialog.h"
#include "tools/driver/spooler_seed.h"

namespace wtest {

namespace {

// Entry 0 is also what shellProgram returns for an unknown stem.
const ShellProgram kPrograms[] = {
    {"PANSETA2.exe", "panseta2", "PANSET for TR5100Ace ", "Korvent TR5100Ace", false, "PXWATCH"},
    {"PANSETB2.exe", "pansetb2", "PANSET for TR5300Ace ", "Korvent TR5300Ace", true, "PYWATCH"},
    {"PANSET.exe", "panset", "PANSET", "Korvent TR2950+", false, "ZEB"},
    {"PANSETB1.exe", "pansetb1", "PANSET", "Korvent TR5300", true, "TR5300"},
    {"PANSETA1.exe", "panseta1", "PANSET", "Korvent TR5100", false, "TR5x00"},
};

// Compared with the whole box text, spaces and newline included.
const char kReadFailed[] = "Failure in reading settings from printer. \n Continue?";
const char kLprPortsKey[] = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\LPR Port\\Ports";

// A LAN port the program cannot reach, so that the start-up read fails at
// once: an LPR port without an address for the programs that ask the
// spooler, a ":lp" port whose name is no address for the older ones.
std::string unreachableLanPort(const ShellProgram& program) {
    const std::string exe = program.exe;
    // The LPR key gets no address value, so the port exists but names no server; a failure to
    // create it is ignored and the name is still returned.
    if (exe == "PANSETA2.exe" || exe == "PANSETB2.exe") {
        const std::string name = "SHELLLPR";
        HKEY key = nullptr;
        const std::string path = std::string(kLprPortsKey) + "\\" + name;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr) == ERROR_SUCCESS) {
            RegCloseKey(key);
        }
        return name;
    }
    return "SHELL:lp";
}

// Stores the first visible dialog-class child met and stops; visiblePageOf uses it to find the
// page shown in the tab container.
BOOL CALLBACK collectVisibleDialog(HWND window, LPARAM param) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "#32770") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(param) = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

const ShellProgram& shellProgram(const std::string& stem) {
    for (const ShellProgram& program : kPrograms) {
        // Compares stem + ".exe" case-sensitively, so a stem in other letter case falls back to
        // entry 0.
        if (stem + ".exe" == program.exe) return program;
    }
    return kPrograms[0];
}

HWND startToReadFailure(const ShellProgram& program, Process& process,
                        const std::string& printerName) {
    SeedPrinter seed;
    seed.name = printerName;
    seed.driver = program.driver;
    seed.port = unreachableLanPort(program);
    WCHECK(addPrinter(seed));
    process = start(program.exe);
    HWND selection = waitSelectionDialog(process.id, 30000);
    WCHECK(selection != nullptr);
    if (selection == nullptr) return nullptr;
    const int row = findRow(listRows(selection), printerName);
    WCHECK(row >= 0);
    if (row < 0) return nullptr;
    focusRow(selection, row);
    pressButton(selection, kSelectionOk);
    // The read reports its own failure first (no response); then the
    // start-up asks whether to go on.
    HWND box = nullptr;
    // At most four boxes are read; each other than the read-failure question is printed and
    // answered OK, and the question itself ends the loop with box still set.
    for (int message = 0; message < 4; ++message) {
        box = waitProgramMessage(process.id, 90000);
        if (box == nullptr || messageBoxText(box) == kReadFailed) break;
        std::printf("%s: %s\n", program.exe, messageBoxText(box).c_str());
        answerMessage(box, IDOK);
        box = nullptr;
    }
    WCHECK(box != nullptr);
    if (box == nullptr) return nullptr;
    return box;
}

HWND startToPages(const ShellProgram& program, Process& process, const std::string& printerName,
                  bool lcd) {
    HWND box = startToReadFailure(program, process, printerName);
    if (box == nullptr) return nullptr;
    // The question is answered with IDIGNORE and must close for the start-up to go on.
    WCHECK(answerMessage(box, IDIGNORE));
    if (program.asksPanelType) {
        HWND panel = waitDialogWithControl(process.id, IDOK, 10000);
        WCHECK(panel != nullptr);
        if (panel == nullptr) return nullptr;
        // Every asking program except the one named here uses the first pair of ids; the checks
        // need the first button checked and the second not, and lcd clicks the second.
        const bool older = std::string(program.exe) != "PANSETB2.exe";
        WCHECK(GetDlgItem(panel, older ? 1291 : 1691) != nullptr);
        WCHECK_EQ(IsDlgButtonChecked(panel, older ? 1291 : 1691), static_cast<UINT>(BST_CHECKED));
        WCHECK_EQ(IsDlgButtonChecked(panel, older ? 1292 : 1692), static_cast<UINT>(BST_UNCHECKED));
        if (lcd) SendMessageA(GetDlgItem(panel, older ? 1292 : 1692), BM_CLICK, 0, 0);
        PostMessageA(panel, WM_COMMAND, IDOK, 0);
    }
    HWND main = waitWindow(process.id, program.windowClass, program.caption, 20000);
    WCHECK(main != nullptr);
    // The start-up ends with the focus on the Reading button.
    WCHECK(
        waitUntil([&] { return main != nullptr && GetDlgCtrlID(focusOf(main)) == 1053; }, 10000));
    return main;
}

// An unset APPDATA leaves the buffer empty, so the path starts at the backslash.
std::string workingSettingsFile(const std::string& name) {
    char appData[MAX_PATH] = {};
    GetEnvironmentVariableA("APPDATA", appData, sizeof appData);
    return std::string(appData) + "\\Korvent\\Korvent Dot Matrix Printer utility\\" + name;
}

void removeWorkingSettings(const std::string& name) {
    DeleteFileA(workingSettingsFile(name).c_str());
}

bool writeWorkingSettings(const std::string& name, const std::string& bytes) {
    char appData[MAX_PATH] = {};
    GetEnvironmentVariableA("APPDATA", appData, sizeof appData);
    const std::string maker = std::string(appData) + "\\Korvent";
    // Each folder level is created in turn; a folder that exists only fails the call, which is
    // ignored.
    CreateDirectoryA(maker.c_str(), nullptr);
    CreateDirectoryA((maker + "\\Korvent Dot Matrix Printer utility").c_str(), nullptr);
    HANDLE file = CreateFileA(workingSettingsFile(name).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Success needs WriteFile to succeed and to write every byte; CREATE_ALWAYS has already
    // truncated any older file.
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    CloseHandle(file);
    return ok;
}

std::string readWorkingSettings(const std::string& name) {
    HANDLE file = CreateFileA(workingSettingsFile(name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    std::string bytes(4096, '\0');
    DWORD got = 0;
    // One read of at most 4096 bytes: a longer file is cut there, and a failed read gives an empty
    // string.
    if (!ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
    CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

bool quitWithoutSaving(HWND mainWindow, Process& process) {
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    HWND box = waitProgramMessage(process.id, 10000);
    WCHECK(box != nullptr);
    if (box == nullptr) return false;
    WCHECK_EQ(messageBoxText(box), std::string("Quit PANSET. \n\n Save the setting value?"));
    answerMessage(box, IDNO);
    // Starts at 1 so a wait that times out cannot look like a clean exit with 0.
    DWORD exitCode = 1;
    const bool ended = waitExit(process, 20000, &exitCode);
    WCHECK(ended);
    WCHECK_EQ(exitCode, 0u);
    return ended && exitCode == 0;
}

HWND waitMessageText(DWORD processId, const std::string& text, DWORD timeoutMs) {
    timeoutMs = patience(timeoutMs);
    const DWORD start = GetTickCount();
    // Each look waits up to one second; any box with other text is answered OK, so several
    // unrelated boxes can be cleared within the time-out.
    while (GetTickCount() - start < timeoutMs) {
        HWND box = waitProgramMessage(processId, 1000);
        if (box == nullptr) continue;
        const std::string shown = messageBoxText(box);
        if (shown == text) return box;
        std::printf("answered: %s\n", shown.c_str());
        answerMessage(box, IDOK);
    }
    return nullptr;
}

namespace {
struct TooltipSearch {
    HWND owner;
    HWND found;
};
BOOL CALLBACK matchTooltip(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<TooltipSearch*>(param);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    // The tooltip is found among top-level windows by its owner, the main window, not among its
    // children.
    if (lstrcmpiA(name, "tooltips_class32") == 0 && GetWindow(window, GW_OWNER) == search->owner) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND tooltipOf(HWND mainWindow) {
    TooltipSearch search{mainWindow, nullptr};
    EnumWindows(matchTooltip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND tabContainerOf(HWND mainWindow) {
    // The first dialog-class child of the main window is taken as the tab container.
    return FindWindowExA(mainWindow, nullptr, "#32770", nullptr);
}

HWND tabControlOf(HWND mainWindow) { return GetDlgItem(tabContainerOf(mainWindow), 1061); }

HWND visiblePageOf(HWND mainWindow) {
    HWND page = nullptr;
    EnumChildWindows(tabContainerOf(mainWindow), collectVisibleDialog,
                     reinterpret_cast<LPARAM>(&page));
    return page;
}

int selectedTab(HWND mainWindow) {
    return static_cast<int>(SendMessageA(tabControlOf(mainWindow), TCM_GETCURSEL, 0, 0));
}

HWND switchTab(HWND mainWindow, int index) {
    SendMessageA(tabControlOf(mainWindow), TCM_SETCURFOCUS, index, 0);
    HWND page = nullptr;
    // Ends only when a page is visible and the tab control reports the index selected, within 5
    // seconds.
    const bool shown = waitUntil(
        [&] {
            page = visiblePageOf(mainWindow);
            return page != nullptr && selectedTab(mainWindow) == index;
        },
        5000);
    WCHECK(shown);
    return page;
}

std::string tabText(HWND mainWindow, int index) {
    HWND tab = tabControlOf(mainWindow);
    DWORD processId = 0;
    GetWindowThreadProcessId(tab, &processId);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) return "";
    constexpr SIZE_T kText = 64;
    // One allocation holds the TCITEMA and, right after it, its 64-byte text buffer.
    BYTE* remote = static_cast<BYTE*>(VirtualAllocEx(process, nullptr, sizeof(TCITEMA) + kText,
                                                     MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    std::string text;
    if (remote != nullptr) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = reinterpret_cast<char*>(remote + sizeof(TCITEMA));
        item.cchTextMax = kText;
        writeRemote(process, remote, &item, sizeof item);
        if (SendMessageA(tab, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(remote))) {
            char buffer[kText] = {};
            // Reads 63 bytes into a zeroed 64-byte buffer, so the copy ends in a terminator.
            readRemote(process, remote + sizeof(TCITEMA), buffer, kText - 1);
            text = buffer;
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return text;
}

void chooseInList(HWND page, int comboId, int index) {
    HWND list = GetDlgItem(page, comboId);
    SendMessageA(list, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL sends no notification, so the selection change and the close-up are posted to
    // the page as WM_COMMAND.
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(comboId, CBN_CLOSEUP),
                 reinterpret_cast<LPARAM>(list));
}

std::string listText(HWND page, int comboId) {
    HWND list = GetDlgItem(page, comboId);
    char text[64] = {};
    SendMessageA(list, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

bool enabled(HWND page, int control) { return IsWindowEnabled(GetDlgItem(page, control)) != 0; }

HWND focusOf(HWND mainWindow) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(mainWindow, nullptr);
    // Asks the main window's GUI thread for its focus, which reaches a control of the other
    // process that GetFocus in the test's thread would not.
    if (!GetGUIThreadInfo(thread, &info)) return nullptr;
    return info.hwndFocus;
}

void typeTab(HWND mainWindow, bool ctrl, bool shift) {
    // SendInput types into the foreground window, so the main window is brought forward and given
    // 100 ms.
    SetForegroundWindow(mainWindow);
    Sleep(100);
    std::vector<INPUT> inputs;
    auto key = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    // Modifiers go down before Tab and up after it in reverse order: Ctrl down, Shift down, Tab
    // down, Tab up, Shift up, Ctrl up.
    if (ctrl) key(VK_CONTROL, false);
    if (shift) key(VK_SHIFT, false);
    key(VK_TAB, false);
    key(VK_TAB, true);
    if (shift) key(VK_SHIFT, true);
    if (ctrl) key(VK_CONTROL, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // Gives the program 300 ms to handle the keys before the caller checks the focus.
    Sleep(300);
}

}  // namespace wtest
