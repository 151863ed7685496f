// Start-up, single instance, the printer selection and the first read, the
// message loop and the Tab key hook.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "link/conversations_win.h"
#include "printers/port_rules.h"
#include "shell/printers_win.h"
#include "shell/pages_win.h"
#include "settings/profile.h"
#include "session/operating_system_win.h"
#include "session/proc_address_win.h"
#include "session/program_state.h"
#include "shell/commands_win.h"
#include "shell/shell_ids.h"
#include "shell/shell_win.h"
#include "shell/startup.h"
#include "shell/ui_win.h"

namespace panset {

namespace {

// Shown in a message box, with the profile's caption, when another running copy already owns the
// single-instance mutex.
const char kAlreadyStarted[] = "PANSET is already started";

// ---- operating system ----------------------------------------------------

// False when the version cannot be had at all (the program then ends).
bool classifySystem(ProgramState& state) {
    // The decision starts zeroed, and only its two flags are copied into the state, only on
    // success. useGlobalNames later picks the mutex name and whether dataFolder looks under the
    // per-user application-data folder.
    OsDecision decision{};
    if (!ReadOperatingSystem(decision)) return false;
    state.useWideSpooler = decision.useWideSpooler;
    state.useGlobalNames = decision.useGlobalNames;
    return true;
}

// On a truncated path, GetModuleFileNameA returns the full buffer size. For example, it returns
// 260 for a 260-byte buffer, and folderOfModule then gets an empty string. GetCurrentDirectoryA
// returns the size it needs when the buffer is too small, so any length outside 1..size-1 also
// gives an empty folder.
std::string programFolder(const ModelProfile& profile) {
    char path[kPathLimit] = {};
    if (profile.programFolderFromExe) {
        const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
        return folderOfModule(std::string(path, length < sizeof path ? length : 0));
    }
    const DWORD length = GetCurrentDirectoryA(sizeof path, path);
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

using GetFolderPathFunction = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
constexpr int kFolderAppData = 0x001a;  // CSIDL_APPDATA

// Every failure falls back to the program folder: global names off, shfolder.dll missing, the
// function absent or the call failing. The library is freed only after the result string has been
// built.
std::string dataFolder(const ProgramState& state) {
    if (!state.useGlobalNames) return state.programFolder;
    HMODULE library = LoadLibraryA("shfolder.dll");
    if (library == nullptr) return state.programFolder;
    std::string result = state.programFolder;
    auto getFolder = procAddress<GetFolderPathFunction>(library, "SHGetFolderPathA");
    char appData[kPathLimit] = {};
    if (getFolder != nullptr &&
        SUCCEEDED(getFolder(nullptr, kFolderAppData, nullptr, 0, appData))) {
        // The string is terminated here so that dataFoldersUnder never reads past the buffer, even
        // if the call filled it completely.
        appData[kPathLimit - 1] = '\0';
        const DataFolders folders = dataFoldersUnder(appData);
        // The maker folder is created before the utility folder. A CreateDirectoryA failure is
        // ignored, and the utility path is returned either way.
        CreateDirectoryA(folders.maker.c_str(), nullptr);    // may exist already
        CreateDirectoryA(folders.utility.c_str(), nullptr);  // may exist already
        result = folders.utility;
    }
    FreeLibrary(library);
    return result;
}

// ---- InitInstance --------------------------------------------------------

bool createMainWindow(HINSTANCE instance, int showCommand) {
    const ModelProfile& profile = currentProfile();
    ShellWindows& w = shellWindows();
    // The class name must be the one RunProgram registered. The window starts with zero size and
    // is sized afterwards from the tab container. By the time CreateWindowA returns, tabContainer
    // and pages[0] must already be set in shellWindows(); otherwise the window is destroyed and
    // start-up fails.
    HWND window = CreateWindowA(profile.programStemLower.c_str(), profile.caption.c_str(),
                                WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr,
                                nullptr, instance, nullptr);
    if (window == nullptr || w.tabContainer == nullptr || w.pages[0] == nullptr) {
        if (window != nullptr) DestroyWindow(window);
        return false;
    }
    RECT client{};
    // The outer size follows from the tab container's client area plus the caption and menu
    // heights, placed within the screen size.
    GetClientRect(w.tabContainer, &client);
    const WindowPlacement placement = mainWindowPlacement(
        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), client.right, client.bottom,
        GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYMENU));
    MoveWindow(window, placement.left, placement.top, placement.width, placement.height, TRUE);
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    HMENU systemMenu = GetSystemMenu(window, FALSE);
    // Positions shift after each deletion, so these two calls only remove Size and Maximize in
    // this order.
    DeleteMenu(systemMenu, 2, MF_BYPOSITION);  // Size
    DeleteMenu(systemMenu, 3, MF_BYPOSITION);  // Maximize, once Size is gone
    DrawMenuBar(window);

    // A null table is tolerated, because messageLoop skips accelerator translation when it is
    // null.
    w.accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_MAIN_ACCELERATORS));
    return true;
}

// The start-up's dialogs, owned by the main window.
class WindowsStartUpDialogs : public StartUpDialogs {
  public:
    explicit WindowsStartUpDialogs(HWND window) : window_(window) {}

    SelectionEnd selectPrinter() override {
        // Focus goes back to the main window once the modal printer selection closes.
        const SelectionEnd end = PrinterSelectionDialog(window_);
        SetFocus(window_);
        return end;
    }
    // Repaints the main window before the read starts.
    void beforeRead() override { UpdateWindow(window_); }
    void afterRead(PanelType panel) override { setPanelType(panel); }
    FailedReadAnswer askAfterFailedRead(const char* question) override {
        // Abort covers every other result, including a zero returned when the box could not be
        // shown.
        switch (ShowMessage(MB_ABORTRETRYIGNORE, question, IDI_PRINTER_WARNING, window_)) {
            case IDRETRY:
                return FailedReadAnswer::Retry;
            case IDIGNORE:
                return FailedReadAnswer::Ignore;
            default:
                return FailedReadAnswer::Abort;
        }
    }
    bool askPanelType(PanelType& chosen) override {
        // On OK, the dialog has already stored the choice through setPanelType, so panelType()
        // reads that stored value back.
        if (RunPanelTypeDialog(window_) != IDOK) return false;
        chosen = panelType();
        return true;
    }

  private:
    // Not owned: the main window outlives this object, which lives only for InitInstance.
    HWND window_;
};

bool InitInstance(HINSTANCE instance, int showCommand) {
    if (!createMainWindow(instance, showCommand)) return false;
    ShellWindows& w = shellWindows();
    WindowsStartUpDialogs dialogs(w.mainWindow);
    // End stops start-up. In the other two cases focus lands on the reading button, and
    // WorkingSettings also asks the visible page to redraw its values.
    switch (RunStartUp(w.mainWindow, dialogs)) {
        case StartUpOutcome::End:
            return false;
        case StartUpOutcome::PrinterRead:
            break;
        case StartUpOutcome::WorkingSettings:
            RefreshVisiblePage();
            break;
    }
    SetFocus(w.reading);
    return true;
}

// Windows not yet created, or already gone as null handles, are simply skipped.
bool isDialogMessageOf(HWND window, MSG& message) {
    return window != nullptr && IsDialogMessageA(window, &message);
}

// Order of filtering: accelerators first, then each page, then the tab control, then the tab
// container, and only then normal translation. On WM_QUIT, message.wParam holds the code given to
// PostQuitMessage.
int messageLoop() {
    ShellWindows& w = shellWindows();
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) break;  // -1: the queue is gone; end as on quit
        if (w.accelerators != nullptr && w.mainWindow != nullptr &&
            TranslateAcceleratorA(w.mainWindow, w.accelerators, &message)) {
            continue;
        }
        bool handled = false;
        // Pages get the first chance at dialog keys, so their controls navigate before the outer
        // windows see the message.
        for (HWND page : w.pages) {
            if (isDialogMessageOf(page, message)) {
                handled = true;
                break;
            }
        }
        if (!handled) {
            handled = isDialogMessageOf(w.tabControl, message) ||
                      isDialogMessageOf(w.tabContainer, message);
        }
        if (handled) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int RunProgram(HINSTANCE instance, int showCommand) {
    const ModelProfile& profile = currentProfile();
    ProgramState& state = programState();
    // The state is reset before anything else writes to it. The failure paths from here on return
    // 0.
    initProgramState(state, profile);
    shellWindows().instance = instance;
    // Must run before the mutex name is built, since that name depends on useGlobalNames.
    if (!classifySystem(state)) return 0;
    state.programFolder = programFolder(profile);

    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_PROGRAM));
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDM_MAIN_MENU);
    windowClass.lpszClassName = profile.programStemLower.c_str();
    // Registration must precede createMainWindow, which creates a window of this class.
    if (!RegisterClassA(&windowClass)) return 0;

    const std::string mutexName = singleInstanceMutexName(profile, state.useGlobalNames);
    HANDLE mutex = CreateMutexA(nullptr, FALSE, mutexName.c_str());
    if (mutex == nullptr) return 0;
    // A zero timeout probes without blocking: WAIT_TIMEOUT means another process holds it.
    // WAIT_ABANDONED still grants ownership, so it falls through and start-up continues.
    const DWORD wait = WaitForSingleObject(mutex, 0);
    if (wait == WAIT_TIMEOUT || wait == WAIT_FAILED) {
        CloseHandle(mutex);
        MessageBoxA(nullptr, kAlreadyStarted, profile.caption.c_str(),
                    MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
        return 0;
    }
    // Resolved only once this copy owns the mutex, so a refused second start creates no folders.
    state.dataFolder = dataFolder(state);

    // Undoes in reverse what start-up set up: the window if still alive, then the mutex, then the
    // mailbox.
    if (!InitInstance(instance, showCommand)) {
        if (shellWindows().mainWindow != nullptr && IsWindow(shellWindows().mainWindow)) {
            DestroyWindow(shellWindows().mainWindow);
        }
        ReleaseMutex(mutex);
        CloseHandle(mutex);
        CloseMailbox();
        return 0;
    }
    // Installed only after start-up, so the start-up dialogs see plain Tab handling.
    InstallTabKeyHook();
    const int exitCode = messageLoop();
    RemoveTabKeyHook();
    CloseMailbox();
    // The mutex is released last, so a new copy cannot start until the hook and mailbox are
    // closed.
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    return exitCode;
}

}  // namespace panset
