// PANSETB2's commands under Wine, without a printer: the LCD panel chosen at
// start-up gives the long AMOUNT list, the tooltips of each page, the
// confirmations of every printer command and Cancel keeping the focus, a
// read that gets no answer, the version text, help without its file,
// Ctrl+Alt+Z doing nothing and the focus coming back after a minimise.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "tools/driver/printer_dialog.h"
#include "tools/driver/shell_driver.h"
#include "tools/driver/wine_test.h"

namespace {

const char kNoResponse[] =
    "There is no response from Printer.\n\nThe current status is that Printer is not "
    "connected, Power off, or Offline.\n\nRe-start up the printer";
const char kCaption[] = "PANSET for TR5300Ace ";

int toolCount(HWND main) {
    HWND tooltip = wtest::tooltipOf(main);
    return tooltip != nullptr ? static_cast<int>(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0))
                              : -1;
}

bool focusOnList(HWND main) {
    char name[64] = {};
    GetClassNameA(wtest::focusOf(main), name, sizeof name);
    return lstrcmpiA(name, "ComboBox") == 0;
}

// Ctrl+Tab: the next page, with the focus on its first list.
void focusNextPage(HWND main) {
    const int tab = wtest::selectedTab(main);
    wtest::typeTab(main, true, false);
    WCHECK(wtest::waitUntil(
        [&] { return wtest::selectedTab(main) == (tab + 1) % 5 && focusOnList(main); }, 5000));
}

void checkTooltipsAndAmount(HWND main) {
    HWND tooltip = wtest::tooltipOf(main);
    WCHECK(tooltip != nullptr);
    if (tooltip == nullptr) return;
    WCHECK_EQ(SendMessageA(tooltip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 30000);
    WCHECK_EQ(SendMessageA(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 400);
    WCHECK_EQ(toolCount(main), 4 + 25);  // the four buttons and MENU1's labels
    HWND adjust = wtest::switchTab(main, 3);
    if (adjust == nullptr) return;
    WCHECK_EQ(toolCount(main), 4 + 31);
    // The LCD panel offers AUTO and GAP-1 to GAP-D.
    WCHECK_EQ(SendMessageA(GetDlgItem(adjust, 1429), CB_GETCOUNT, 0, 0), 14);
    WCHECK_EQ(wtest::listText(adjust, 1429), std::string("AUTO   "));
    HWND config = wtest::switchTab(main, 4);
    if (config == nullptr) return;
    WCHECK_EQ(toolCount(main), 4 + 42);
    // CONFIG's own rules: TEAR-EN follows TEAROFF at once.
    WCHECK(!wtest::enabled(config, 1502));
    wtest::chooseInList(config, 1500, 0);  // TEAROFF "AUTO   "
    WCHECK(wtest::waitUntil([&] { return wtest::enabled(config, 1502); }, 5000));
    WCHECK(!wtest::enabled(config, 1518));  // STATUS
    WCHECK(!wtest::enabled(config, 1541));  // AUTO-PR: no firmware level read
}

// A command whose confirmation is refused leaves the focus where it was.
void checkCancelledConfirmations(HWND main, const wtest::Process& process) {
    HWND container = wtest::tabContainerOf(main);
    HWND reading = GetDlgItem(container, 1053);
    struct Command {
        HWND target;
        WPARAM command;
        const char* confirmation;
    };
    const Command commands[] = {
        {container, 1053, "Get the setting information from Printer. \n\n Is it OK?"},
        {container, 1050, "Change to the setting value?"},
        {container, 1052, "Return the settings to the factory default value?"},
        {main, 40002, "Get the setting information from Printer. \n\n Is it OK?"},
        {main, 40005, "Change to the setting value?"},
        {main, 40006, "Return the settings to the factory default value?"},
        {main, 40024, "Return the all settings to the factory default value?"},
        {main, 40020, "Print Setup list. \n\n Is it OK?"},
    };
    for (const Command& c : commands) {
        focusNextPage(main);
        HWND before = wtest::focusOf(main);
        WCHECK(before != nullptr && before != reading);
        PostMessageA(c.target, WM_COMMAND, c.command, 0);
        HWND box = wtest::waitProgramMessage(process.id, 10000);
        WCHECK(box != nullptr);
        if (box == nullptr) continue;
        WCHECK_EQ(wtest::messageBoxText(box), std::string(c.confirmation));
        WCHECK_EQ(wtest::windowText(box), std::string(kCaption));
        wtest::answerMessage(box, IDCANCEL);
        WCHECK(wtest::waitUntil([&] { return wtest::focusOf(main) == before; }, 3000));
    }
}

void checkReadWithoutAnswer(HWND main, const wtest::Process& process) {
    PostMessageA(main, WM_COMMAND, 40002, 0);
    HWND box = wtest::waitProgramMessage(process.id, 10000);
    WCHECK(box != nullptr);
    if (box == nullptr) return;
    wtest::answerMessage(box, IDOK);
    HWND noResponse = wtest::waitMessageText(process.id, kNoResponse, 90000);
    WCHECK(noResponse != nullptr);
    if (noResponse != nullptr) wtest::answerMessage(noResponse, IDOK);
}

void checkVersion(HWND main, const wtest::Process& process) {
    PostMessageA(main, WM_COMMAND, 40009, 0);
    HWND box = wtest::waitProgramMessage(process.id, 10000);
    WCHECK(box != nullptr);
    if (box == nullptr) return;
    WCHECK_EQ(wtest::messageBoxText(box),
              std::string("Printer Utility\nPANSET for TR5300Ace V1.0.1.0\n\n\n"
                          "Copyright (C) 2026 Korvent Corporation\n\n"));
    wtest::answerMessage(box, IDOK);
}

// There is no help file beside the test programs: the viewer finds nothing
// to show and the program says nothing either; it goes on working.
void checkHelpWithoutFile(HWND main, const wtest::Process& process) {
    PostMessageA(main, WM_COMMAND, 40008, 0);
    WCHECK(wtest::waitProgramMessage(process.id, 2000) == nullptr);
    DWORD code = 0;
    WCHECK(GetExitCodeProcess(process.handle, &code) && code == STILL_ACTIVE);
    WCHECK(wtest::switchTab(main, 1) != nullptr);
}

void checkNothingOnCtrlAltZ(HWND main, const wtest::Process& process) {
    SetForegroundWindow(main);
    INPUT keys[6] = {};
    const WORD sequence[3] = {VK_CONTROL, VK_MENU, 'Z'};
    for (int i = 0; i < 3; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = sequence[i];
        keys[5 - i].type = INPUT_KEYBOARD;
        keys[5 - i].ki.wVk = sequence[i];
        keys[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    SendInput(6, keys, sizeof(INPUT));
    WCHECK(wtest::waitProgramMessage(process.id, 1000) == nullptr);
    WCHECK(IsWindow(main));
}

void checkFocusAfterMinimise(HWND main) {
    focusNextPage(main);
    HWND before = wtest::focusOf(main);
    WCHECK(before != nullptr);
    PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    WCHECK(wtest::waitUntil([&] { return IsIconic(main) != 0; }, 5000));
    PostMessageA(main, WM_SYSCOMMAND, SC_RESTORE, 0);
    WCHECK(wtest::waitUntil([&] { return !IsIconic(main); }, 5000));
    WCHECK(wtest::waitUntil([&] { return wtest::focusOf(main) == before; }, 3000));
}

}  // namespace

int main() {
    // Start from the defaults whatever other tests left in the data folder.
    wtest::removeWorkingSettings("tr53acel.ini");
    wtest::Process process;
    HWND main = wtest::startToPages(wtest::shellProgram("PANSETB2"), process,
                                    "Shell commands TR5300Ace", true);
    if (main != nullptr) {
        checkTooltipsAndAmount(main);
        checkCancelledConfirmations(main, process);
        checkVersion(main, process);
        checkHelpWithoutFile(main, process);
        checkNothingOnCtrlAltZ(main, process);
        checkFocusAfterMinimise(main);
        checkReadWithoutAnswer(main, process);
        // The read failed at opening the port, which leaves the exchange flag
        // as it was: the quit question alone, then the end.
        wtest::quitWithoutSaving(main, process);
    }
    wtest::kill(process);
    return wtest::finish();
}
