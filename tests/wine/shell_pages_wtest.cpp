// PANSETA2's main window under Wine: one instance only, its menu and
// accelerators, the tab texts, the page rules as a user meets them, tab
// switches keeping edits, the Tab key routing and the quit question.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/driver/printer_dialog.h"
#include "tools/driver/shell_driver.h"
#include "support/shell_resources.h"
#include "tools/driver/wine_test.h"

namespace {

// The screen once the page has painted; the capture runs on the host side,
// so give it time before the program changes again.
void shot(const std::string& name) {
    Sleep(1000);
    wtest::screenshot(name);
    Sleep(2000);
}

const char kNotice[] =
    "When EMULATION is changed, other items return to the default value.\nIf you would like to "
    "change the item of MENU fuction, change it from EMULATION.";

void checkSecondStartRefused(const wtest::ShellProgram& program) {
    wtest::Process second = wtest::start(program.exe);
    HWND box = wtest::waitProgramMessage(second.id, 20000);
    WCHECK(box != nullptr);
    if (box != nullptr) {
        WCHECK_EQ(wtest::messageBoxText(box), std::string("PANSET is already started"));
        WCHECK_EQ(wtest::windowText(box), std::string(program.caption));
        // No main window of the second process.
        WCHECK(wtest::waitWindow(second.id, program.windowClass, nullptr, 500) == nullptr);
        wtest::answerMessage(box, IDOK);
    }
    DWORD exitCode = 1;
    WCHECK(wtest::waitExit(second, 10000, &exitCode));
    WCHECK_EQ(exitCode, 0u);
    wtest::kill(second);
}

void checkMenuAndAccelerators() {
    const std::vector<wtest::MenuEntry> expected = {
        {"File (&F)", "File Reading (&O)\tAlt+O", 40003},
        {"File (&F)", "Saving (&A)\tAlt+A", 40004},
        {"File (&F)", "List Printing (&P)\tAlt+P", 40020},
        {"File (&F)", "", 0},
        {"File (&F)", "Finish (&X)", 40001},
        {"Setting (&S)", "Reading (&R)\tAlt+R", 40002},
        {"Setting (&S)", "Transferring (&C)\tAlt+C", 40005},
        {"Setting (&S)", "Defaulting (&D)\tAlt+D", 40006},
        {"Setting (&S)", "Factory Initializing(&I)\tAlt+I", 40024},
        {"Help(&L)", "Help(&H)\tAlt+H", 40008},
        {"Help(&L)", "", 0},
        {"Help(&L)", "Version(&V)\tAlt+V", 40009},
    };
    wtest::checkProgramMenu("PANSETA2.exe", expected);
    struct Key {
        WORD key;
        BYTE flags;
        WORD command;
    };
    const Key keys[] = {
        {'O', FALT, 40003},
        {'A', FALT, 40004},
        {'P', FALT, 40020},
        {'X', FALT, 40001},
        {'R', FALT, 40002},
        {'C', FALT, 40005},
        {'D', FALT, 40006},
        {'I', FALT, 40024},
        {'H', FALT, 40008},
        {'V', FALT, 40009},
        {'Z', FALT | FCONTROL, 40023},
    };
    const std::vector<wtest::Accelerator> table = wtest::programAccelerators("PANSETA2.exe");
    WCHECK_EQ(table.size(), sizeof keys / sizeof keys[0]);
    for (const Key& key : keys) {
        bool found = false;
        for (const wtest::Accelerator& a : table) {
            found = found || (a.key == key.key && a.command == key.command &&
                              a.flags == (FVIRTKEY | key.flags));
        }
        if (!found) std::printf("accelerator %c for %u missing\n", key.key, key.command);
        WCHECK(found);
    }
}

void checkTabs(HWND main) {
    const char* texts[] = {"MENU1   ", "MENU2   ", "HARDWARE", "ADJUST  ", "CONFIG  "};
    for (int i = 0; i < 5; ++i) WCHECK_EQ(wtest::tabText(main, i), std::string(texts[i]));
    HWND container = wtest::tabContainerOf(main);
    const std::pair<int, const char*> buttons[] = {{1053, "Reading (&R)"},
                                                   {1050, "Transferring (&C)"},
                                                   {1052, "Defaulting (&D)"},
                                                   {1051, "Finish (&X)"}};
    for (const auto& button : buttons) {
        WCHECK_EQ(wtest::windowText(GetDlgItem(container, button.first)),
                  std::string(button.second));
    }
}

void checkEmulationChange(HWND main, const wtest::Process& process) {
    HWND page = wtest::switchTab(main, 0);
    if (page == nullptr) return;
    WCHECK_EQ(wtest::listText(page, 1100), std::string("DPL24C+"));
    wtest::chooseInList(page, 1100, 2);  // ESC/P2
    HWND box = wtest::waitProgramMessage(process.id, 10000);
    WCHECK(box != nullptr);
    if (box == nullptr) return;
    WCHECK_EQ(wtest::messageBoxText(box), std::string(kNotice));
    wtest::answerMessage(box, IDOK);
    // One choice, one notice: the drop-down's close-up that follows is not a
    // second change.
    WCHECK(wtest::waitProgramMessage(process.id, 1000) == nullptr);
    WCHECK(wtest::waitUntil([&] { return wtest::listText(page, 1108) == "11.0 IN"; }, 5000));
    WCHECK_EQ(SendMessageA(GetDlgItem(page, 1108), CB_GETCOUNT, 0, 0), 38);
    WCHECK_EQ(wtest::listText(page, 1113), std::string("PAGE437"));
    WCHECK_EQ(SendMessageA(GetDlgItem(page, 1113), CB_GETCURSEL, 0, 0), 12);
    WCHECK_EQ(wtest::listText(page, 1114), std::string("ITALIC "));
    WCHECK(wtest::enabled(page, 1123));   // 15CPI
    WCHECK(wtest::enabled(page, 1148));   // its label
    WCHECK(!wtest::enabled(page, 1121));  // LF-CODE
    WCHECK(!wtest::enabled(page, 1146));
    WCHECK(!wtest::enabled(page, 1119));  // DC3-CDE
    WCHECK(!wtest::enabled(page, 1109));  // PG LX10 stays off after a reset
    // "LINE   " in PAGE LG enables both line-count lists at once, another
    // length disables them again; no notice either way.
    wtest::chooseInList(page, 1108, 37);
    WCHECK(wtest::waitUntil(
        [&] { return wtest::enabled(page, 1109) && wtest::enabled(page, 1110); }, 5000));
    WCHECK(wtest::enabled(page, 1134));
    wtest::chooseInList(page, 1108, 14);
    WCHECK(wtest::waitUntil(
        [&] { return !wtest::enabled(page, 1109) && !wtest::enabled(page, 1110); }, 5000));
    WCHECK(wtest::waitProgramMessage(process.id, 300) == nullptr);
    // An edit without notice, kept across tab switches.
    wtest::chooseInList(page, 1103, 9);  // PITCH "20 CPI "
    Sleep(300);
    HWND menu2 = wtest::switchTab(main, 1);
    if (menu2 == nullptr) return;
    WCHECK_EQ(wtest::listText(menu2, 1200), std::string("DPL24C+"));  // MENU2 untouched
    WCHECK_EQ(wtest::listText(menu2, 1203), std::string("10 CPI "));
    WCHECK(wtest::enabled(menu2, 1219));  // DC3-CDE under DPL24C+
    page = wtest::switchTab(main, 0);
    if (page == nullptr) return;
    WCHECK_EQ(wtest::listText(page, 1100), std::string("ESC/P2 "));
    WCHECK_EQ(wtest::listText(page, 1103), std::string("20 CPI "));
    WCHECK_EQ(wtest::listText(page, 1108), std::string("11.0 IN"));
}

void checkHardwareAndAdjust(HWND main) {
    HWND hardware = wtest::switchTab(main, 2);
    if (hardware == nullptr) return;
    for (int combo = 1306; combo <= 1313; ++combo) WCHECK(!wtest::enabled(hardware, combo));
    for (int label = 1320; label <= 1327; ++label) WCHECK(!wtest::enabled(hardware, label));
    WCHECK(wtest::enabled(hardware, 1300));
    WCHECK(wtest::enabled(hardware, 1329));  // STANDBY
    shot("PANSETA2-HARDWARE");

    HWND config = wtest::switchTab(main, 4);
    if (config == nullptr) return;
    WCHECK_EQ(wtest::listText(config, 1513), std::string("EDGE   "));
    wtest::chooseInList(config, 1513, 0);  // FCNT-PE "TRACTOR"
    Sleep(300);
    shot("PANSETA2-CONFIG");
    HWND adjust = wtest::switchTab(main, 3);
    if (adjust == nullptr) return;
    WCHECK(!wtest::enabled(adjust, 1408));  // FCNTBTM
    WCHECK(!wtest::enabled(adjust, 1438));
    WCHECK(wtest::enabled(adjust, 1409));  // RCNTBTM follows RCNT-PE, still EDGE
    WCHECK_EQ(wtest::listText(adjust, 1429), std::string("AUTO   "));  // AMOUNT
    WCHECK_EQ(SendMessageA(GetDlgItem(adjust, 1429), CB_GETCOUNT, 0, 0), 2);
    shot("PANSETA2-ADJUST");
}

void checkTabKey(HWND main) {
    HWND config = wtest::switchTab(main, 4);
    if (config == nullptr) return;
    HWND container = wtest::tabContainerOf(main);
    // Ctrl+Tab on CONFIG wraps to MENU1 with the focus on its first list.
    wtest::typeTab(main, true, false);
    WCHECK(wtest::waitUntil([&] { return wtest::selectedTab(main) == 0; }, 5000));
    HWND page = wtest::visiblePageOf(main);
    WCHECK(page != nullptr);
    if (page == nullptr) return;
    WCHECK(wtest::waitUntil([&] { return GetDlgCtrlID(wtest::focusOf(main)) == 1100; }, 3000));
    // Ctrl+Shift+Tab on MENU1 wraps to CONFIG, then Ctrl+Tab back.
    wtest::typeTab(main, true, true);
    WCHECK(wtest::waitUntil([&] { return wtest::selectedTab(main) == 4; }, 5000));
    wtest::typeTab(main, true, false);
    WCHECK(wtest::waitUntil([&] { return wtest::selectedTab(main) == 0; }, 5000));
    page = wtest::visiblePageOf(main);
    // Tab walks the enabled lists of the page; Tab on the last (INT-MEC)
    // reaches Reading.
    int previous = 0;
    for (int step = 0; step < 30; ++step) {
        HWND focus = wtest::focusOf(main);
        if (focus == GetDlgItem(container, 1053)) break;
        previous = GetDlgCtrlID(focus);
        wtest::typeTab(main, false, false);
    }
    WCHECK(wtest::focusOf(main) == GetDlgItem(container, 1053));
    WCHECK_EQ(previous, 1124);
    // Shift+Tab on Reading goes back to the last list.
    wtest::typeTab(main, false, true);
    WCHECK(wtest::waitUntil([&] { return GetDlgCtrlID(wtest::focusOf(main)) == 1124; }, 3000));
}

void checkQuitCancel(HWND main, wtest::Process& process) {
    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND box = wtest::waitProgramMessage(process.id, 10000);
    WCHECK(box != nullptr);
    if (box == nullptr) return;
    WCHECK_EQ(wtest::messageBoxText(box), std::string("Quit PANSET. \n\n Save the setting value?"));
    wtest::answerMessage(box, IDCANCEL);
    Sleep(1000);
    DWORD code = 0;
    WCHECK(GetExitCodeProcess(process.handle, &code) && code == STILL_ACTIVE);
    WCHECK(IsWindow(main));
}

}  // namespace

int main() {
    const wtest::ShellProgram& program = wtest::shellProgram("PANSETA2");
    checkMenuAndAccelerators();
    // Start from the defaults whatever other tests left in the data folder.
    wtest::removeWorkingSettings("tr51ace.ini");
    wtest::Process process;
    HWND main = wtest::startToPages(program, process, "Shell pages TR5100Ace");
    if (main != nullptr) {
        checkSecondStartRefused(program);
        checkTabs(main);
        shot("PANSETA2-MENU1");
        checkEmulationChange(main, process);
        wtest::switchTab(main, 1);
        shot("PANSETA2-MENU2");
        checkHardwareAndAdjust(main);
        checkTabKey(main);
        checkQuitCancel(main, process);
        wtest::quitWithoutSaving(main, process);
    }
    wtest::kill(process);
    return wtest::finish();
}
