// The main window, the tab container with its pages and buttons, and the
// command flows: save the focus, check the printer, confirm, run, report,
// give the focus back.
#include <windows.h>
#include <commctrl.h>

#include "files/files_win.h"
#include "link/answering_wait_win.h"
#include "link/conversations_win.h"
#include "printers/printers_win.h"
#include "settings/pages_win.h"
#include "settings/profile.h"
#include "shell/program_state.h"
#include "shell/shell_ids.h"
#include "shell/shell_win.h"
#include "shell/startup.h"
#include "shell/ui_win.h"

namespace panset {

namespace {

constexpr UINT_PTR kFocusRestoreTimer = 2;
constexpr UINT kFocusRestoreMs = 10;
constexpr DWORD kFocusChangePauseMs = 100;
constexpr DWORD kDefaultingPauseMs = 2000;

const char kNoResponse[] =
    "There is no response from Printer.\n\nThe current status is that Printer is not "
    "connected, Power off, or Offline.\n\nRe-start up the printer";
const char kConfirmRead[] = "Get the setting information from Printer. \n\n Is it OK?";
const char kConfirmTransfer[] = "Change to the setting value?";
const char kConfirmDefault[] = "Return the settings to the factory default value?";
const char kConfirmFactory[] = "Return the all settings to the factory default value?";
const char kConfirmListPrint[] = "Print Setup list. \n\n Is it OK?";
const char kConfirmQuit[] = "Quit PANSET. \n\n Save the setting value?";
const char kQuitNoResponse[] = "No response from Printer. Turn on the printer";
const char kResourceShort[] = "Warning: Resource is insufficient. Finish other applications.";
const char* const kTabTexts[5] = {"MENU1   ", "MENU2   ", "HARDWARE", "ADJUST  ", "CONFIG  "};

// HTML Help, bound at run time; the Help command does nothing without it.
using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
constexpr UINT kHelpDisplayTopic = 0x0000;
constexpr UINT kHelpCloseAll = 0x0012;
HMODULE g_helpLibrary = nullptr;
HtmlHelpFunction g_htmlHelp = nullptr;

HtmlHelpFunction htmlHelp() {
    if (g_htmlHelp != nullptr) return g_htmlHelp;
    if (g_helpLibrary == nullptr) g_helpLibrary = LoadLibraryA("hhctrl.ocx");
    if (g_helpLibrary == nullptr) return nullptr;
    g_htmlHelp = procAddress<HtmlHelpFunction>(g_helpLibrary, "HtmlHelpA");
    return g_htmlHelp;
}

const char* caption() { return currentProfile().caption.c_str(); }

bool confirm(HWND owner, const char* text) {
    return MessageBoxA(owner, text, caption(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void noResponse(HWND owner) { ShowMessage(MB_OK, kNoResponse, kIconError, 0, owner); }

void resourceShort(HWND owner) {
    MessageBoxA(owner, kResourceShort, caption(), MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
}

void restoreFocus(HWND focus) {
    if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
}

// ---- page handling -------------------------------------------------------

void placePage(HWND page) {
    ShellWindows& w = shellWindows();
    SetWindowPos(page, HWND_TOP, 13, w.pageTop, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

void switchPage() {
    ShellWindows& w = shellWindows();
    CollectVisiblePage();
    const int selected = static_cast<int>(SendMessageA(w.tabControl, TCM_GETCURSEL, 0, 0));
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
    if (page == nullptr) {
        resourceShort(w.tabControl);
        return;
    }
    w.pages[selected] = page;
    SetUpTooltips(w.mainWindow, w.tabContainer, page);
    placePage(page);
    if (GetFocus() != w.tabControl) {
        HWND first = PageFirstList(page);
        if (first != nullptr) {
            SendMessageA(w.tabContainer, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
        }
    }
}

// ---- command flows -------------------------------------------------------

enum class PrinterCommand { Read, Transfer, Default, FactoryInit, ListPrint };

// The menu commands: messages owned by the main window.
void menuPrinterCommand(PrinterCommand command) {
    ShellWindows& w = shellWindows();
    HWND owner = w.mainWindow;
    w.savedFocus = GetFocus();
    if (CheckPrinterReady() != 0) {
        RestoreSavedFocus();
        return;
    }
    switch (command) {
        case PrinterCommand::Read:
        case PrinterCommand::Transfer: {
            const bool read = command == PrinterCommand::Read;
            if (!confirm(owner, read ? kConfirmRead : kConfirmTransfer)) break;
            const int result = read ? ReadSettings(1, owner) : WriteSettings(1, owner);
            if (result == 0) noResponse(owner);
            SetForegroundWindow(w.tabContainer);
            break;
        }
        case PrinterCommand::Default: {
            if (!confirm(owner, kConfirmDefault)) break;
            int result = WriteSettings(2, owner);
            if (result != 0) {
                SleepAnswering(kDefaultingPauseMs);
                result = ReadSettings(3, owner);
            }
            if (result == 0) noResponse(owner);
            break;
        }
        case PrinterCommand::FactoryInit: {
            if (!confirm(owner, kConfirmFactory)) break;
            programState().factoryInitRequested = true;
            int result = WriteSettings(2, owner);
            if (result != 0) {
                SleepAnswering(kDefaultingPauseMs);
                result = ReadSettings(3, owner);
            }
            if (result == 0) noResponse(owner);
            programState().factoryInitRequested = false;
            break;
        }
        case PrinterCommand::ListPrint:
            if (!confirm(owner, kConfirmListPrint)) break;
            if (WriteSettings(8, owner) == 0) noResponse(owner);
            break;
    }
    RestoreSavedFocus();
}

// The tab container's buttons: messages owned by the tab container, the
// focus kept locally.
void buttonPrinterCommand(PrinterCommand command) {
    ShellWindows& w = shellWindows();
    HWND owner = w.tabContainer;
    HWND focus = GetFocus();
    if (CheckPrinterReady() != 0) {
        SetForegroundWindow(w.tabContainer);
        restoreFocus(focus);
        return;
    }
    if (command == PrinterCommand::Default) {
        if (!confirm(owner, kConfirmDefault)) {
            restoreFocus(focus);
            return;
        }
        int result = WriteSettings(2, owner);
        if (result != 0) {
            SleepAnswering(kDefaultingPauseMs);
            result = ReadSettings(3, owner);
        }
        if (result == 0) noResponse(owner);
        restoreFocus(focus);
        return;
    }
    const bool read = command == PrinterCommand::Read;
    if (!confirm(owner, read ? kConfirmRead : kConfirmTransfer)) {
        SetForegroundWindow(w.tabContainer);
        restoreFocus(focus);
        return;
    }
    const int result = read ? ReadSettings(1, owner) : WriteSettings(1, owner);
    if (result == 0) noResponse(owner);
    SetForegroundWindow(w.tabContainer);
    restoreFocus(focus);
}

void helpCommand() {
    ShellWindows& w = shellWindows();
    w.savedFocus = GetFocus();
    const std::string& folder = programState().programFolder;
    SetCurrentDirectoryA(folder.c_str());
    const std::string file = appendBounded(folder, "\\" + currentProfile().helpFile);
    HtmlHelpFunction help = htmlHelp();
    if (help != nullptr) help(w.mainWindow, file.c_str(), kHelpDisplayTopic, 0);
    SetForegroundWindow(w.tabContainer);
    RestoreSavedFocus();
}

void versionCommand() {
    ShellWindows& w = shellWindows();
    w.savedFocus = GetFocus();
    const std::string text = versionText(currentProfile());
    ShowMessage(MB_OK, text.c_str(), kIconProgram, 0, w.mainWindow);
    RestoreSavedFocus();
}

void fileCommand(bool open) {
    ShellWindows& w = shellWindows();
    w.savedFocus = GetFocus();
    if (open) {
        OpenSettingFile();
    } else {
        SaveSettingFile();
    }
    RestoreSavedFocus();
}

void quitFlow(HWND window) {
    ShellWindows& w = shellWindows();
    w.savedFocus = GetFocus();
    const int answer =
        MessageBoxA(window, kConfirmQuit, caption(), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) {
        RestoreSavedFocus();
        return;
    }
    if (answer == IDYES) StoreWorkingSettings();
    if (programState().lastExchangeFailed) {
        ShowMessage(MB_OK, kQuitNoResponse, kIconError, 0, window);
    }
    DestroyWindow(window);
}

// ---- tab container -------------------------------------------------------

INT_PTR CALLBACK tabContainerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ShellWindows& w = shellWindows();
    switch (message) {
        case WM_INITDIALOG: {
            w.tabContainer = dialog;
            w.tabControl = GetDlgItem(dialog, IDC_TAB);
            w.reading = GetDlgItem(dialog, IDC_READING);
            w.transferring = GetDlgItem(dialog, IDC_TRANSFERRING);
            w.defaulting = GetDlgItem(dialog, IDC_DEFAULTING);
            w.finish = GetDlgItem(dialog, IDC_FINISH);
            for (int i = 0; i < 5; ++i) {
                TCITEMA item{};
                item.mask = TCIF_TEXT;
                item.pszText = const_cast<char*>(kTabTexts[i]);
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
            w.pageTop = tabRect.bottom + 2;
            placePage(page);
            SetFocus(w.reading);
            return FALSE;  // the focus is set
        }
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom == w.tabControl && header->code == TCN_SELCHANGE) {
                switchPage();
                SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_READING:
                    buttonPrinterCommand(PrinterCommand::Read);
                    return TRUE;
                case IDC_TRANSFERRING:
                    buttonPrinterCommand(PrinterCommand::Transfer);
                    return TRUE;
                case IDC_DEFAULTING:
                    buttonPrinterCommand(PrinterCommand::Default);
                    return TRUE;
                case IDC_FINISH:
                    SendMessageA(w.mainWindow, WM_CLOSE, 0, 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_SETCURSOR:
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

ShellWindows& shellWindows() {
    static ShellWindows windows;
    return windows;
}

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
            w.mainWindow = window;
            INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_WIN95_CLASSES};
            InitCommonControlsEx(&controls);
            HWND container = CreateDialogParamA(w.instance, MAKEINTRESOURCEA(IDD_TAB_CONTAINER),
                                                window, tabContainerProc, 0);
            if (container == nullptr) return 0;
            SetUpTooltips(window, container, VisiblePage());
            RECT client{};
            GetClientRect(container, &client);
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
                case IDM_READING:
                    menuPrinterCommand(PrinterCommand::Read);
                    return 0;
                case IDM_FILE_READING:
                    fileCommand(true);
                    return 0;
                case IDM_SAVING:
                    fileCommand(false);
                    return 0;
                case IDM_TRANSFERRING:
                    menuPrinterCommand(PrinterCommand::Transfer);
                    return 0;
                case IDM_DEFAULTING:
                    menuPrinterCommand(PrinterCommand::Default);
                    return 0;
                case IDM_FACTORY_INITIALIZING:
                    menuPrinterCommand(PrinterCommand::FactoryInit);
                    return 0;
                case IDM_HELP:
                    helpCommand();
                    return 0;
                case IDM_VERSION:
                    versionCommand();
                    return 0;
                case IDM_LIST_PRINTING:
                    menuPrinterCommand(PrinterCommand::ListPrint);
                    return 0;
                default:
                    return DefWindowProcA(window, message, wParam, lParam);
            }
        case WM_CLOSE:
            quitFlow(window);
            return 0;
        case WM_DESTROY:
            if (g_htmlHelp != nullptr) g_htmlHelp(nullptr, nullptr, kHelpCloseAll, 0);
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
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
                if (HWND focus = GetFocus()) w.savedFocus = focus;
            }
            return 0;
        case WM_SETFOCUS:
            RestoreSavedFocus();
            Sleep(kFocusChangePauseMs);
            ReinstallTabKeyHook();
            return 0;
        case WM_KILLFOCUS:
            if (HWND focus = GetFocus()) w.savedFocus = focus;
            Sleep(kFocusChangePauseMs);
            ReinstallTabKeyHook();
            return 0;
        case WM_SETCURSOR:
            ReinstallTabKeyHook();
            return 0;
        case WM_SYSCOMMAND:
            ReinstallTabKeyHook();
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                if (HWND focus = GetFocus()) w.savedFocus = focus;
            }
            return DefWindowProcA(window, message, wParam, lParam);
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace panset
