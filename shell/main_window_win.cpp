// The main window and the tab container with its pages and buttons: each
// menu command and button runs its command with the focus saved around it.
#include <windows.h>
#include <commctrl.h>

#include "session/proc_address_win.h"
#include "session/program_state.h"
#include "shell/pages_win.h"
#include "settings/profile.h"
#include "shell/commands_win.h"
#include "shell/shell_ids.h"
#include "shell/shell_win.h"
#include "shell/startup.h"
#include "shell/ui_win.h"

namespace panset {

namespace {

// The timer id used to restore the focus once, shortly after the window is restored.
constexpr UINT_PTR kFocusRestoreTimer = 2;
constexpr UINT kFocusRestoreMs = 10;
// Blocks the window thread this long on every focus gain and loss, before the hook is reinstalled.
constexpr DWORD kFocusChangePauseMs = 100;

const char kResourceShort[] = "Warning: Resource is insufficient. Finish other applications.";

// A tab shows its page's name padded to eight characters, as the panel does.
std::string tabText(int page) {
    std::string text = pageName(static_cast<PageId>(page));
    text.resize(8, ' ');
    return text;
}

// HTML Help, bound at run time; the Help command does nothing without it.
using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
constexpr UINT kHelpDisplayTopic = 0x0000;
constexpr UINT kHelpCloseAll = 0x0012;
HMODULE g_helpLibrary = nullptr;
HtmlHelpFunction g_htmlHelp = nullptr;

// Loads the library once and keeps it for the whole process. The function pointer is cached only
// when the export is found, so a missing export is looked up again on each Help command.
HtmlHelpFunction htmlHelp() {
    if (g_htmlHelp != nullptr) return g_htmlHelp;
    if (g_helpLibrary == nullptr) g_helpLibrary = LoadLibraryA("hhctrl.ocx");
    if (g_helpLibrary == nullptr) return nullptr;
    g_htmlHelp = procAddress<HtmlHelpFunction>(g_helpLibrary, "HtmlHelpA");
    return g_htmlHelp;
}

const char* caption() { return currentProfile().caption.c_str(); }

void resourceShort(HWND owner) {
    MessageBoxA(owner, kResourceShort, caption(), MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
}

// IsWindow skips a saved handle whose window is gone. This happens to a list on a page that
// switchPage has destroyed.
void restoreFocus(HWND focus) {
    if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
}

// ---- page handling -------------------------------------------------------

void placePage(HWND page) {
    ShellWindows& w = shellWindows();
    SetWindowPos(page, HWND_TOP, 13, w.pageTop, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

// Keeps only the selected page alive: every other page is destroyed, and a page is rebuilt from
// the program state each time it is chosen.
void switchPage() {
    ShellWindows& w = shellWindows();
    // Runs before visiblePage changes, so the selections of the page being left are stored into
    // the values first.
    CollectVisiblePage();
    const int selected = static_cast<int>(SendMessageA(w.tabControl, TCM_GETCURSEL, 0, 0));
    // A failed TCM_GETCURSEL gives -1 and is ignored, leaving the pages and visiblePage as they
    // were.
    if (selected < 0 || selected > 4) return;
    w.rememberedTab = selected;
    programState().visiblePage = selected;
    for (int i = 0; i < 5; ++i) {
        if (i != selected && w.pages[i] != nullptr) {
            DestroyWindow(w.pages[i]);
            w.pages[i] = nullptr;
        }
    }
    if (w.pages[selected] != nullptr) return;  // already shown
    HWND page = CreateSettingPage(w.tabContainer, selected);
    // On failure no page is shown; the tab stays selected and pages[selected] stays null.
    if (page == nullptr) {
        resourceShort(w.tabControl);
        return;
    }
    w.pages[selected] = page;
    SetUpTooltips(w.mainWindow, w.tabContainer, page);
    placePage(page);
    // Moves the focus into the new page only when the keyboard focus is not on the tab strip, so
    // moving through tabs with the keyboard keeps the focus there. TRUE in lParam makes
    // WM_NEXTDLGCTL take the window handle passed in wParam.
    if (GetFocus() != w.tabControl) {
        HWND first = PageFirstList(page);
        if (first != nullptr) {
            SendMessageA(w.tabContainer, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
        }
    }
}

// ---- commands ------------------------------------------------------------

// The menu items that run a command flow.
struct MenuCommand {
    int id;
    Command command;
};
// Searched linearly by the main window's WM_COMMAND for any id it does not handle by name.
constexpr MenuCommand kMenuCommands[] = {
    {IDM_READING, Command::Reading},
    {IDM_FILE_READING, Command::FileReading},
    {IDM_SAVING, Command::Saving},
    {IDM_TRANSFERRING, Command::Transferring},
    {IDM_DEFAULTING, Command::Defaulting},
    {IDM_FACTORY_INITIALIZING, Command::FactoryInitializing},
    {IDM_LIST_PRINTING, Command::ListPrinting},
};

// The menu commands: messages owned by the main window, the focus saved for
// the run of the command.
void menuCommand(Command command) {
    ShellWindows& w = shellWindows();
    w.savedFocus = GetFocus();
    const CommandOutcome outcome = RunCommand(command, w.mainWindow);
    const bool readOrTransfer = command == Command::Reading || command == Command::Transferring;
    // Only a read or transfer that ended Done or Failed brings the tab container forward; other
    // outcomes leave the foreground as it is.
    if (readOrTransfer && (outcome == CommandOutcome::Done || outcome == CommandOutcome::Failed)) {
        SetForegroundWindow(w.tabContainer);
    }
    RestoreSavedFocus();
}

// The tab container's buttons: messages owned by the tab container, the
// focus kept locally.
void buttonCommand(Command command) {
    ShellWindows& w = shellWindows();
    // Kept in a local rather than in savedFocus, because WM_ACTIVATE and WM_KILLFOCUS can
    // overwrite savedFocus while the command's message boxes are up.
    HWND focus = GetFocus();
    const CommandOutcome outcome = RunCommand(command, w.tabContainer);
    // A Defaulting run that was not refused leaves the foreground alone; every other button
    // outcome brings the tab container forward.
    if (command != Command::Defaulting || outcome == CommandOutcome::Refused) {
        SetForegroundWindow(w.tabContainer);
    }
    restoreFocus(focus);
}

void helpCommand() {
    ShellWindows& w = shellWindows();
    w.savedFocus = GetFocus();
    const std::string& folder = programState().programFolder;
    // Also sets the process's current directory to the program folder, which stays in effect after
    // the command.
    SetCurrentDirectoryA(folder.c_str());
    // The path is the program folder, a backslash and the profile's help file name, built with
    // appendBounded.
    const std::string file = appendBounded(folder, "\\" + currentProfile().helpFile);
    HtmlHelpFunction help = htmlHelp();
    // Without hhctrl.ocx or its export, the command only brings the container forward and restores
    // the focus.
    if (help != nullptr) help(w.mainWindow, file.c_str(), kHelpDisplayTopic, 0);
    SetForegroundWindow(w.tabContainer);
    RestoreSavedFocus();
}

void versionCommand() {
    ShellWindows& w = shellWindows();
    w.savedFocus = GetFocus();
    const std::string text = versionText(currentProfile());
    ShowMessage(MB_OK, text.c_str(), IDI_PROGRAM, w.mainWindow);
    RestoreSavedFocus();
}

void quitFlow(HWND window) {
    ShellWindows& w = shellWindows();
    w.savedFocus = GetFocus();
    // Stay restores the focus and keeps the window. Any other answer destroys it, which leads to
    // WM_DESTROY and the quit message.
    if (RunQuit(window) == QuitOutcome::Stay) {
        RestoreSavedFocus();
        return;
    }
    DestroyWindow(window);
}

// ---- tab container -------------------------------------------------------

INT_PTR CALLBACK tabContainerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ShellWindows& w = shellWindows();
    switch (message) {
        case WM_INITDIALOG: {
            // The handles are stored before the first page is built, since the tooltip setup and
            // later page switches read them from shellWindows.
            w.tabContainer = dialog;
            w.tabControl = GetDlgItem(dialog, IDC_TAB);
            w.reading = GetDlgItem(dialog, IDC_READING);
            w.transferring = GetDlgItem(dialog, IDC_TRANSFERRING);
            w.defaulting = GetDlgItem(dialog, IDC_DEFAULTING);
            w.finish = GetDlgItem(dialog, IDC_FINISH);
            for (int i = 0; i < kPageCount; ++i) {
                std::string text = tabText(i);
                TCITEMA item{};
                item.mask = TCIF_TEXT;
                item.pszText = text.data();
                SendMessageA(w.tabControl, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
            }
            SendMessageA(w.tabControl, TCM_SETCURSEL, w.rememberedTab, 0);
            programState().visiblePage = 0;
            HWND page = CreateSettingPage(dialog, 0);
            if (page == nullptr) {
                resourceShort(dialog);
                return FALSE;
            }
            w.pages[0] = page;
            SetUpTooltips(w.mainWindow, dialog, page);
            RECT tabRect{};
            SendMessageA(w.tabControl, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tabRect));
            // Pages sit 2 pixels below the first tab's bottom edge. placePage reads pageTop, so it
            // must be set before that call.
            w.pageTop = tabRect.bottom + 2;
            placePage(page);
            SetFocus(w.reading);
            // FALSE tells the dialog manager not to move the focus, so it stays on the Reading
            // button.
            return FALSE;  // the focus is set
        }
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom == w.tabControl && header->code == TCN_SELCHANGE) {
                switchPage();
                // The notification's result goes in DWLP_MSGRESULT, because a dialog procedure's
                // return value only says whether the message was handled.
                SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_READING:
                    buttonCommand(Command::Reading);
                    return TRUE;
                case IDC_TRANSFERRING:
                    buttonCommand(Command::Transferring);
                    return TRUE;
                case IDC_DEFAULTING:
                    buttonCommand(Command::Defaulting);
                    return TRUE;
                case IDC_FINISH:
                    // Finish goes through WM_CLOSE, so it takes the same quit flow as the menu's
                    // Finish and the close box.
                    SendMessageA(w.mainWindow, WM_CLOSE, 0, 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_SETCURSOR:
            // A left click anywhere in the container activates the main window, and the message is
            // marked as handled.
            if (HIWORD(lParam) == WM_LBUTTONDOWN) {
                SetForegroundWindow(w.mainWindow);
                SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

// A single instance for the whole process, created on first use.
ShellWindows& shellWindows() {
    static ShellWindows windows;
    return windows;
}

// Null when visiblePage is outside 0..4, or when that page has not been created.
HWND VisiblePage() {
    const int visible = programState().visiblePage;
    if (visible < 0 || visible > 4) return nullptr;
    return shellWindows().pages[visible];
}

void RestoreSavedFocus() { restoreFocus(shellWindows().savedFocus); }

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ShellWindows& w = shellWindows();
    switch (message) {
        case WM_CREATE: {
            // Set first because the tab container's WM_INITDIALOG, which runs inside
            // CreateDialogParamA, passes w.mainWindow to SetUpTooltips.
            w.mainWindow = window;
            INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_WIN95_CLASSES};
            InitCommonControlsEx(&controls);
            HWND container = CreateDialogParamA(w.instance, MAKEINTRESOURCEA(IDD_TAB_CONTAINER),
                                                window, tabContainerProc, 0);
            // Returning 0 lets window creation succeed even without the container.
            if (container == nullptr) return 0;
            // SetUpTooltips destroys the tooltip window made during WM_INITDIALOG and makes a new
            // one for the visible page.
            SetUpTooltips(window, container, VisiblePage());
            RECT client{};
            GetClientRect(container, &client);
            // Sizes the container to its own client rectangle at the origin of the main window.
            SetWindowPos(container, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER);
            ShowWindow(container, SW_SHOW);
            SetClassLongPtrA(
                container, GCLP_HICON,
                reinterpret_cast<LONG_PTR>(LoadIconA(w.instance, MAKEINTRESOURCEA(IDI_PROGRAM))));
            return 0;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDM_FINISH:
                    SendMessageA(window, WM_CLOSE, 0, 0);
                    return 0;
                case IDM_HELP:
                    helpCommand();
                    return 0;
                case IDM_VERSION:
                    versionCommand();
                    return 0;
                default:
                    for (const MenuCommand& item : kMenuCommands) {
                        if (item.id == LOWORD(wParam)) {
                            menuCommand(item.command);
                            return 0;
                        }
                    }
                    return DefWindowProcA(window, message, wParam, lParam);
            }
        case WM_CLOSE:
            quitFlow(window);
            return 0;
        case WM_DESTROY:
            // Help windows are closed only if the function was ever resolved, so the library is
            // not loaded at exit.
            if (g_htmlHelp != nullptr) g_htmlHelp(nullptr, nullptr, kHelpCloseAll, 0);
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            // The restore is deferred by a 10 ms timer, which kills itself on its first tick, so
            // it fires once.
            if (wParam == SIZE_RESTORED)
                SetTimer(window, kFocusRestoreTimer, kFocusRestoreMs, nullptr);
            return 0;
        case WM_TIMER:
            if (wParam == kFocusRestoreTimer) {
                KillTimer(window, kFocusRestoreTimer);
                RestoreSavedFocus();
            }
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                ReinstallTabKeyHook();
                // Only a non-null focus replaces savedFocus, so deactivating while no window has
                // the focus keeps the earlier handle.
                if (HWND focus = GetFocus()) w.savedFocus = focus;
            }
            return 0;
        case WM_SETFOCUS:
            RestoreSavedFocus();
            // The 100 ms Sleep stops message handling for that time before the hook is
            // reinstalled.
            Sleep(kFocusChangePauseMs);
            ReinstallTabKeyHook();
            return 0;
        case WM_KILLFOCUS:
            if (HWND focus = GetFocus()) w.savedFocus = focus;
            Sleep(kFocusChangePauseMs);
            ReinstallTabKeyHook();
            return 0;
        case WM_SETCURSOR:
            // Unlike most messages here, WM_SETCURSOR is not passed on to DefWindowProcA.
            ReinstallTabKeyHook();
            return 0;
        case WM_SYSCOMMAND:
            ReinstallTabKeyHook();
            // The low four bits of wParam are used internally by the system, hence the mask before
            // comparing with SC_MINIMIZE. The focus is saved so that the WM_SIZE timer can restore
            // it later.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                if (HWND focus = GetFocus()) w.savedFocus = focus;
            }
            return DefWindowProcA(window, message, wParam, lParam);
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace panset
