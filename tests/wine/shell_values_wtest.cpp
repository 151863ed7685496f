// PANSETA1 going on without the printer works with its working settings
// file: the pages show those values, a byte that is no entry of its list
// shows as no selection and is never replaced, quitting with No leaves the
// file alone and Yes stores the edits.
#include <string>

#include "settings/catalogues.h"
#include "settings/profile.h"
#include "tools/driver/printer_dialog.h"
#include "tools/driver/shell_driver.h"
#include "tools/driver/wine_test.h"

namespace {

const char kFile[] = "panseta1.ini";

std::string imageOf(const panset::SettingValues& v) { return std::string(v.begin(), v.end()); }

}  // namespace

int main() {
    const panset::SettingCatalogue& catalogue = *panset::profilePanseta1().catalogue;
    panset::SettingValues v = catalogue.defaults();
    WCHECK_EQ(v.size(), 116u);
    v[0] = 1;     // MENU1 EMULATE "XL24E  "
    v[1] = 18;    // FONT: XL24E offers 18 fonts, so no entry
    v[8] = 14;    // PAGE LG "LINE   "
    v[23] = 7;    // MENU2 EMULATE: no emulation at all
    v[48] = 1;    // BUZZER "OFF    "
    v[79] = 1;    // TEAROFF "AUTO   " (second in the older list)
    v[115] = 40;  // AMOUNT: no entry
    const std::string original = imageOf(v);
    WCHECK(wtest::writeWorkingSettings(kFile, original));

    const wtest::ShellProgram& program = wtest::shellProgram("PANSETA1");
    for (bool store : {false, true}) {
        wtest::Process process;
        HWND main = wtest::startToPages(program, process, "Shell values TR5100");
        if (main == nullptr) {
            wtest::kill(process);
            break;
        }
        HWND menu1 = wtest::switchTab(main, 0);
        if (menu1 != nullptr) {
            WCHECK_EQ(wtest::listText(menu1, 1100), std::string("XL24E  "));
            WCHECK_EQ(SendMessageA(GetDlgItem(menu1, 1101), CB_GETCOUNT, 0, 0), 18);
            WCHECK_EQ(SendMessageA(GetDlgItem(menu1, 1101), CB_GETCURSEL, 0, 0), CB_ERR);
            WCHECK_EQ(wtest::listText(menu1, 1108), std::string("LINE   "));
            WCHECK(wtest::enabled(menu1, 1109));   // PG LX10
            WCHECK(wtest::enabled(menu1, 1115));   // AGM under XL24E
            WCHECK(!wtest::enabled(menu1, 1119));  // DC3-CDE
        }
        HWND menu2 = wtest::switchTab(main, 1);
        if (menu2 != nullptr) {
            WCHECK_EQ(SendMessageA(GetDlgItem(menu2, 1147), CB_GETCURSEL, 0, 0), CB_ERR);
            WCHECK_EQ(SendMessageA(GetDlgItem(menu2, 1148), CB_GETCOUNT, 0, 0), 0);
            WCHECK_EQ(wtest::listText(menu2, 1149), std::string("LETTER "));
        }
        HWND hardware = wtest::switchTab(main, 2);
        if (hardware != nullptr) WCHECK_EQ(wtest::listText(hardware, 1195), std::string("OFF    "));
        HWND adjust = wtest::switchTab(main, 3);
        if (adjust != nullptr) {
            WCHECK_EQ(SendMessageA(GetDlgItem(adjust, 1337), CB_GETCURSEL, 0, 0), CB_ERR);
        }
        HWND config = wtest::switchTab(main, 4);
        if (config != nullptr) {
            WCHECK_EQ(wtest::listText(config, 1258), std::string("AUTO   "));
            WCHECK(wtest::enabled(config, 1260));  // TEAR-EN
        }
        if (!store) {
            WCHECK(wtest::quitWithoutSaving(main, process));
            WCHECK(wtest::readWorkingSettings(kFile) == original);
            continue;
        }
        // One edit on MENU1, then Yes: the file holds it and every other
        // byte as it was, the ones without an entry included.
        menu1 = wtest::switchTab(main, 0);
        if (menu1 != nullptr) wtest::chooseInList(menu1, 1103, 9);  // PITCH "20 CPI "
        Sleep(500);
        PostMessageA(main, WM_CLOSE, 0, 0);
        HWND box = wtest::waitProgramMessage(process.id, 10000);
        WCHECK(box != nullptr);
        if (box != nullptr) wtest::answerMessage(box, IDYES);
        DWORD exitCode = 1;
        WCHECK(wtest::waitExit(process, 20000, &exitCode));
        WCHECK_EQ(exitCode, 0u);
        panset::SettingValues expected = v;
        expected[3] = 9;
        WCHECK(wtest::readWorkingSettings(kFile) == imageOf(expected));
        wtest::kill(process);
    }
    wtest::removeWorkingSettings(kFile);
    return wtest::finish();
}
