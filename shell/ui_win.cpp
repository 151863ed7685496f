// The shared user-interface operations: ShowMessage, the busy notice and
// cursor, the print-finished and panel-type dialogs, the page requests.
#include "shell/ui_win.h"

#include <string>

#include "settings/catalogue.h"
#include "shell/pages_win.h"
#include "settings/profile.h"
#include "session/program_state.h"
#include "shell/shell_ids.h"
#include "shell/shell_win.h"

namespace panset {

namespace {

HINSTANCE programInstance() {
    HINSTANCE instance = shellWindows().instance;
    // Falls back to the executable's module until RunProgram has stored the instance.
    return instance != nullptr ? instance : GetModuleHandleA(nullptr);
}

// The print-finished dialog shows the printer frames in turn, 600 ms apart.
constexpr UINT_PTR kAnimationTimer = 32767;
constexpr UINT kAnimationPeriodMs = 600;
constexpr int kAnimationFrames[] = {IDI_FRAME_1, IDI_FRAME_2, IDI_FRAME_3, IDI_FRAME_4,
                                    IDI_FRAME_5};
// Shared by every print-finished dialog and reset on each open. Until the first tick, the
// template's own icon shows.
int g_frameIndex = 0;

INT_PTR CALLBACK printFinishedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            g_frameIndex = 0;
            SetTimer(dialog, kAnimationTimer, kAnimationPeriodMs, nullptr);
            return TRUE;
        case WM_TIMER: {
            // Timers other than the animation one are left to default handling.
            if (wParam != kAnimationTimer) return FALSE;
            HICON frame =
                LoadIconA(programInstance(), MAKEINTRESOURCEA(kAnimationFrames[g_frameIndex]));
            SendDlgItemMessageA(dialog, IDC_FINISHED_ICON, STM_SETICON,
                                reinterpret_cast<WPARAM>(frame), 0);
            // Cycles 0,1,2,3,4,0: the limit 4 is the last index of the five frames.
            g_frameIndex = g_frameIndex >= 4 ? 0 : g_frameIndex + 1;
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_FINISHED_OK) {
                // Each way out kills the timer before EndDialog, so no tick arrives for a closed
                // dialog.
                KillTimer(dialog, kAnimationTimer);
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                KillTimer(dialog, kAnimationTimer);
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            KillTimer(dialog, kAnimationTimer);
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
}

// The TR5x00 dialogs number the panel-type radio buttons differently.
void panelRadioIds(int* led, int* lcd) {
    // The IDs are recomputed on every message from the current profile.
    const bool older = currentProfile().traits.panelTypeButtons == PanelTypeButtons::Tr5x00;
    *led = older ? IDC_PANEL_LED_OLDER : IDC_PANEL_LED;
    *lcd = older ? IDC_PANEL_LCD_OLDER : IDC_PANEL_LCD;
}

INT_PTR CALLBACK panelTypeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    int led = 0;
    int lcd = 0;
    panelRadioIds(&led, &lcd);
    switch (message) {
        case WM_INITDIALOG:
            // LED is checked on every open, whatever type was stored before.
            CheckDlgButton(dialog, led, BST_CHECKED);
            CheckDlgButton(dialog, lcd, BST_UNCHECKED);
            return TRUE;
        case WM_COMMAND:
            // The whole wParam is compared, so only a notification code of zero with IDOK matches.
            if (wParam == IDOK) {
                // LCD when its button is checked; anything else stores LED.
                setPanelType(IsDlgButtonChecked(dialog, lcd) == BST_CHECKED ? PanelType::Lcd
                                                                            : PanelType::Led);
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (wParam == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

int ShowMessage(UINT style, const char* text, int icon, HWND owner) {
    const ModelProfile& profile = currentProfile();
    // Null text is shown as an empty message.
    const std::string shown = text != nullptr ? text : "";
    MSGBOXPARAMSA params{};
    params.cbSize = sizeof params;
    params.hwndOwner = owner;
    params.hInstance = programInstance();
    params.lpszText = shown.c_str();
    params.lpszCaption = profile.caption.c_str();
    // MB_USERICON makes the box load lpszIcon from hInstance, the program's module.
    // MessageBoxIndirectA returns 0 when the box cannot be created.
    params.dwStyle = style | MB_USERICON;
    params.lpszIcon = MAKEINTRESOURCEA(icon);
    params.dwContextHelpId = 0;
    params.lpfnMsgBoxCallback = nullptr;
    params.dwLanguageId = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    return MessageBoxIndirectA(&params);
}

void RemoveCloseCommand(HWND window) {
    DeleteMenu(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
    DrawMenuBar(window);
}

void SetBusyCursor(bool wait) { SetCursor(LoadCursor(nullptr, wait ? IDC_WAIT : IDC_ARROW)); }

// Returns null if the dialog could not be created. Otherwise the caller owns the window and must
// pass it to DestroyBusyNotice.
HWND CreateBusyNotice(const char* text) {
    HWND notice =
        CreateDialogA(programInstance(), MAKEINTRESOURCEA(IDD_BUSY_NOTICE), MainWindow(), nullptr);
    if (notice == nullptr) return nullptr;
    RemoveCloseCommand(notice);
    SetDlgItemTextA(notice, IDC_BUSY_TEXT, text != nullptr ? text : "");
    ShowWindow(notice, SW_SHOW);
    UpdateWindow(notice);
    return notice;
}

void DestroyBusyNotice(HWND notice) {
    // Null and handles that are no longer windows are skipped.
    if (notice != nullptr && IsWindow(notice)) DestroyWindow(notice);
}

void RunPrintFinishedDialog(HWND owner) {
    // The result is ignored: every way out only closes the dialog.
    DialogBoxParamA(programInstance(), MAKEINTRESOURCEA(IDD_PRINT_FINISHED), owner,
                    printFinishedProc, 0);
}

INT_PTR RunPanelTypeDialog(HWND owner) {
    const INT_PTR result = DialogBoxParamA(programInstance(), MAKEINTRESOURCEA(IDD_PANEL_TYPE),
                                           owner, panelTypeProc, 0);
    // Any other result, including -1 when the dialog cannot be created, is reported as IDCANCEL.
    return result == IDOK ? IDOK : IDCANCEL;
}

HWND MainWindow() { return shellWindows().mainWindow; }
HWND TabContainerWindow() { return shellWindows().tabContainer; }

void RefreshVisiblePage() {
    const int visible = programState().visiblePage;
    // The bound guards the index into the five-slot pages array.
    if (visible < 0 || visible > 4) return;
    HWND page = shellWindows().pages[visible];
    if (page != nullptr) SendMessageA(page, WM_PAGE_REFRESH, 0, 0);
}

void CollectVisiblePage() {
    HWND page = VisiblePage();
    // Does nothing when no page is visible.
    if (page != nullptr) CollectPage(page);
}

}  // namespace panset
