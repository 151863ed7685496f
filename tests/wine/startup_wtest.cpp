// Each program starts, shows its main window (class = lower-case program
// stem, caption from its profile) and ends cleanly when closed.
#include "support/wine_test.h"

int main() {
    struct Program {
        const char* exe;
        const char* windowClass;
        const char* caption;
    };
    const Program programs[] = {
        {"PANSETA2.exe", "panseta2", "PANSET for TR5100Ace "},
        {"PANSETB2.exe", "pansetb2", "PANSET for TR5300Ace "},
        {"PANSET.exe", "panset", "PANSET"},
        {"PANSETB1.exe", "pansetb1", "PANSET"},
        {"PANSETA1.exe", "panseta1", "PANSET"},
    };
    for (const Program& program : programs) {
        wtest::Process process = wtest::start(program.exe);
        HWND window = wtest::waitWindow(process.id, program.windowClass, program.caption, 30000);
        WCHECK(window != nullptr);
        if (window == nullptr) {
            wtest::kill(process);
            continue;
        }
        PostMessageA(window, WM_CLOSE, 0, 0);
        DWORD exitCode = 1;
        WCHECK(wtest::waitExit(process, 20000, &exitCode));
        WCHECK_EQ(exitCode, 0u);
        wtest::kill(process);
    }
    return wtest::finish();
}
