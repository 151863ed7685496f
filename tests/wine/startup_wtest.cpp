// Each program starts, lets the user choose a printer of its model, goes on
// without the printer after the failed first read, shows its main window
// (class = lower-case program stem, caption from its profile) and ends
// cleanly through the quit question.
#include "support/shell_driver.h"
#include "support/wine_test.h"

int main() {
    for (const char* stem : {"PANSETA2", "PANSETB2", "PANSET", "PANSETB1", "PANSETA1"}) {
        const wtest::ShellProgram& program = wtest::shellProgram(stem);
        wtest::Process process;
        HWND window = wtest::startToPages(program, process, std::string("Startup ") + stem);
        WCHECK(window != nullptr);
        if (window == nullptr) {
            wtest::kill(process);
            continue;
        }
        // The main window cannot be resized or maximised.
        const LONG style = GetWindowLongA(window, GWL_STYLE);
        WCHECK((style & WS_THICKFRAME) == 0);
        WCHECK((style & WS_MAXIMIZEBOX) == 0);
        WCHECK((style & WS_MINIMIZEBOX) != 0);
        WCHECK(wtest::visiblePageOf(window) != nullptr);
        wtest::quitWithoutSaving(window, process);
        wtest::kill(process);
    }
    return wtest::finish();
}
