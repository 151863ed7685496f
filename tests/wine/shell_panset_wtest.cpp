// PANSET's main window: its own menu (Initializing, no factory command, a
// help entry without accelerator), its two-row buttons, the tab texts and
// a screenshot of every page.
#include <string>
#include <vector>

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

}  // namespace

int main() {
    const std::vector<wtest::MenuEntry> expected = {
        {"File (&F)", "File Reading (&O)\tAlt+O", 40003},
        {"File (&F)", "Saving (&A)\tAlt+A", 40004},
        {"File (&F)", "List Printing (&P)\tAlt+P", 40020},
        {"File (&F)", "", 0},
        {"File (&F)", "Finish (&X)", 40001},
        {"Setting (&S)", "Reading (&R)\tAlt+R", 40002},
        {"Setting (&S)", "Transferring (&C)\tAlt+C", 40005},
        {"Setting (&S)", "Initializing (&I)\tAlt+I", 40006},
        {"Help(&H)", "Help(&H)", 40008},
        {"Help(&H)", "", 0},
        {"Help(&H)", "Version(&V)\tAlt+V", 40009},
    };
    wtest::checkProgramMenu("PANSET.exe", expected);
    for (const wtest::Accelerator& a : wtest::programAccelerators("PANSET.exe")) {
        WCHECK(a.command != 40024);  // no factory initialising in PANSET
        WCHECK(!(a.key == 'H' && a.command == 40008));
        WCHECK(!(a.key == 'D' && a.flags == (FVIRTKEY | FALT)));
    }

    wtest::Process process;
    HWND main = wtest::startToPages(wtest::shellProgram("PANSET"), process, "Shell TR2950+");
    if (main != nullptr) {
        const char* texts[] = {"MENU1   ", "MENU2   ", "HARDWARE", "ADJUST  ", "CONFIG  "};
        for (int i = 0; i < 5; ++i) WCHECK_EQ(wtest::tabText(main, i), std::string(texts[i]));
        HWND container = wtest::tabContainerOf(main);
        WCHECK_EQ(wtest::windowText(GetDlgItem(container, 1052)), std::string("Initializing (&I)"));
        // Reading and Initializing share a row above Transferring and Finish.
        RECT reading{}, initializing{}, transferring{};
        GetWindowRect(GetDlgItem(container, 1053), &reading);
        GetWindowRect(GetDlgItem(container, 1052), &initializing);
        GetWindowRect(GetDlgItem(container, 1050), &transferring);
        WCHECK_EQ(reading.top, initializing.top);
        WCHECK(transferring.top > reading.bottom);
        const char* names[] = {"MENU1", "MENU2", "HARDWARE", "ADJUST", "CONFIG"};
        for (int i = 0; i < 5; ++i) {
            HWND page = wtest::switchTab(main, i);
            WCHECK(page != nullptr);
            shot(std::string("PANSET-") + names[i]);
        }
        HWND hardware = wtest::switchTab(main, 2);
        if (hardware != nullptr) {
            WCHECK(!wtest::enabled(hardware, 1206));  // CSFTYPE
            WCHECK(!wtest::enabled(hardware, 1198));  // INTRFCE
            WCHECK(wtest::enabled(hardware, 1193));   // PPR-OUT
        }
        wtest::quitWithoutSaving(main, process);
    }
    wtest::kill(process);
    return wtest::finish();
}
