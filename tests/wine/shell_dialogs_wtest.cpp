// The shell's shared dialogs, run inside this test program (built with
// PANSETA2's profile and resources): ShowMessage with a plain text and with
// an item error's text, the busy notice, the print-finished animation and the panel-type
// question.
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "settings/profile.h"
#include "session/program_state.h"
#include "shell/ui_win.h"
#include "tools/driver/printer_dialog.h"
#include "tools/driver/shell_driver.h"
#include "tools/driver/wine_test.h"

namespace {

// The expected text of an item error is this head, the item's name and kReceivedTail, joined; for
// code 1001 that is head + "EMULATE" + tail.
const std::string kReceivedHead =
    "The incorrect data was received from the printer\nin the following items. Upload it "
    "again.\n\n";
const std::string kReceivedTail =
    "\n\nConfirm no print data from other applications, and turn on the printer again.";

void checkShowMessage() {
    struct Case {
        std::string text;
        std::string shown;
    };
    // The item errors of PANSETA2, by the item's code.
    const panset::SettingCatalogue& catalogue = *panset::currentProfile().catalogue;
    // Returns the error text of the first catalogue item whose itemErrorCode matches; an unknown
    // code yields a "no item with code" string that matches no expected text, so that case fails
    // its check instead of stopping the run.
    const auto itemError = [&](int code) {
        for (const panset::SettingItem& item : catalogue.items()) {
            if (item.itemErrorCode == code) return panset::itemErrorText(catalogue, item);
        }
        return std::string("no item with code ") + std::to_string(code);
    };
    // Codes 1005 and 1030 both expect "LINE-SP": two items with different codes, one on MENU2,
    // name the same setting in their error text.
    const Case cases[] = {
        {"Plain text", "Plain text"},
        {itemError(1001), kReceivedHead + "EMULATE" + kReceivedTail},
        {itemError(1005), kReceivedHead + "LINE-SP" + kReceivedTail},
        {itemError(1030), kReceivedHead + "LINE-SP" + kReceivedTail},  // MENU2's
        {itemError(1054), kReceivedHead + "WORD-LD" + kReceivedTail},
        {itemError(1138), kReceivedHead + "AUTO-PR" + kReceivedTail},
    };
    for (const Case& c : cases) {
        int pressed = 0;
        // ShowMessage does not return until its box is answered, so it runs on its own thread
        // while this thread finds the box by the current process id and answers it.
        std::thread shower([&] {
            pressed = panset::ShowMessage(MB_OK, c.text.c_str(), IDI_PRINTER_ERROR, nullptr);
        });
        HWND box = wtest::waitProgramMessage(GetCurrentProcessId(), 10000);
        WCHECK(box != nullptr);
        if (box != nullptr) {
            WCHECK_EQ(wtest::messageBoxText(box), c.shown);
            WCHECK_EQ(wtest::windowText(box), std::string("PANSET for TR5100Ace "));
            wtest::answerMessage(box, IDOK);
        }
        // The join comes before pressed is read, since the other thread writes it.
        shower.join();
        WCHECK_EQ(pressed, IDOK);
    }
    // Abort/Retry/Ignore hands back the button pressed.
    int pressed = 0;
    // The answer given here is IDRETRY; the check on pressed passes only if ShowMessage returns
    // that same button rather than a fixed OK.
    std::thread shower([&] {
        pressed =
            panset::ShowMessage(MB_ABORTRETRYIGNORE, "Continue?", IDI_PRINTER_WARNING, nullptr);
    });
    HWND box = wtest::waitProgramMessage(GetCurrentProcessId(), 10000);
    WCHECK(box != nullptr);
    if (box != nullptr) wtest::answerMessage(box, IDRETRY);
    shower.join();
    WCHECK_EQ(pressed, IDRETRY);
}

void checkBusyNotice() {
    // The notice is checked on this same thread, so its creation returns with the window already
    // shown and does not wait for it to close.
    HWND notice = panset::CreateBusyNotice("Setting data is read from the printer");
    WCHECK(notice != nullptr);
    if (notice == nullptr) return;
    WCHECK(IsWindowVisible(notice));
    WCHECK_EQ(wtest::windowText(GetDlgItem(notice, 1054)),
              std::string("Setting data is read from the printer"));
    WCHECK_EQ(wtest::windowText(notice), std::string("PANSET for TR5100Ace"));
    // No Close command: the notice goes when the work is done.
    WCHECK_EQ(GetMenuState(GetSystemMenu(notice, FALSE), SC_CLOSE, MF_BYCOMMAND),
              static_cast<UINT>(-1));
    panset::DestroyBusyNotice(notice);
    WCHECK(!IsWindow(notice));
    // A null notice is passed too; the test only needs the call to return.
    panset::DestroyBusyNotice(nullptr);
}

void checkPrintFinished() {
    // The first run watches the animation and closes with the OK button (1060), the second closes
    // with WM_CLOSE; either way the dialog must end so that join returns and the window is gone.
    for (bool byClose : {false, true}) {
        std::thread dialog([] { panset::RunPrintFinishedDialog(nullptr); });
        HWND window = nullptr;
        // The window is told apart from other dialogs with this caption by its control 1059; if
        // none appears in 10 s, the thread is detached, since its dialog may never end.
        wtest::waitUntil(
            [&] {
                window = FindWindowA("#32770", "PANSET for TR5100Ace");
                return window != nullptr && GetDlgItem(window, 1059) != nullptr;
            },
            10000);
        WCHECK(window != nullptr);
        if (window == nullptr) {
            dialog.detach();
            return;
        }
        if (!byClose) {
            // Frames 216, 211, 213, 214, 215 in turn, 600 ms apart.
            const int order[] = {216, 211, 213, 214, 215};
            std::vector<int> seen;
            const DWORD start = GetTickCount();
            // For 4 s the icon of 1059 is polled every 50 ms and each new frame is recorded once;
            // a frame equal to the last one seen is skipped.
            while (GetTickCount() - start < 4000) {
                const HICON shown =
                    reinterpret_cast<HICON>(SendDlgItemMessageA(window, 1059, STM_GETICON, 0, 0));
                for (int frame : order) {
                    if (shown == LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(frame)) &&
                        (seen.empty() || seen.back() != frame)) {
                        seen.push_back(frame);
                    }
                }
                Sleep(50);
            }
            // At 600 ms a frame, 4 s shows at least six; each frame must follow the one before it
            // in order, wrapping, so after 215 (index 4) comes order[0], 216.
            WCHECK(seen.size() >= 6);
            for (std::size_t i = 1; i < seen.size(); ++i) {
                int before = 0;
                while (order[before] != seen[i - 1]) ++before;
                WCHECK_EQ(seen[i], order[(before + 1) % 5]);
            }
            WCHECK_EQ(wtest::windowText(GetDlgItem(window, 1060)), std::string("OK"));
            PostMessageA(window, WM_COMMAND, 1060, 0);
        } else {
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
        dialog.join();
        WCHECK(!IsWindow(window));
    }
}

void checkPanelType() {
    struct Case {
        bool chooseLcd;
        int button;
        INT_PTR result;
        panset::PanelType after;
    };
    // LED (1691) is expected preselected at every opening; the cases run in order, and the second
    // relies on the first having left the type at Lcd, which Cancel must keep.
    const Case cases[] = {
        {true, IDOK, IDOK, panset::PanelType::Lcd},
        {false, IDCANCEL, IDCANCEL, panset::PanelType::Lcd},  // Cancel keeps LCD
        {false, IDOK, IDOK, panset::PanelType::Led},          // LED is preselected
    };
    for (const Case& c : cases) {
        INT_PTR result = 0;
        // The thread writes result; it is read only after the join.
        std::thread dialog([&] { result = panset::RunPanelTypeDialog(nullptr); });
        HWND window = nullptr;
        wtest::waitUntil(
            [&] {
                window = FindWindowA("#32770", "PANSET for TR5100Ace");
                return window != nullptr && GetDlgItem(window, 1691) != nullptr;
            },
            10000);
        WCHECK(window != nullptr);
        if (window == nullptr) {
            dialog.detach();
            return;
        }
        WCHECK_EQ(IsDlgButtonChecked(window, 1691), static_cast<UINT>(BST_CHECKED));
        WCHECK_EQ(IsDlgButtonChecked(window, 1692), static_cast<UINT>(BST_UNCHECKED));
        if (c.chooseLcd) SendMessageA(GetDlgItem(window, 1692), BM_CLICK, 0, 0);
        PostMessageA(window, WM_COMMAND, c.button, 0);
        dialog.join();
        WCHECK_EQ(result, c.result);
        WCHECK(panset::panelType() == c.after);
    }
}

}  // namespace

int main() {
    // The program state is set up from the current profile before any check runs, because the
    // checks read that profile's catalogue and run the program's dialogs in this process.
    panset::initProgramState(panset::programState(), panset::currentProfile());
    checkShowMessage();
    checkBusyNotice();
    checkPrintFinished();
    checkPanelType();
    return wtest::finish();
}
