// PANSET lists its two models' printers (TR2850+ and TR2950+) as usable,
// knows a LAN port by ":lp" even when the name also holds "LPT", and
// refuses the printers of other models and unusable local ports.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/driver/printer_dialog.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/wine_test.h"

namespace {

// The same name starts the program and is passed to the icon check.
const char kProgram[] = "PANSET.exe";
const DWORD kBidi = PRINTER_ATTRIBUTE_ENABLE_BIDI;

// Pairs a seeded printer with the icon number expected in its row: 160 for the usable printers,
// 188 and 187 for the two refused ones.
struct Listed {
    wtest::SeedPrinter printer;
    int icon;
};

}  // namespace

int main() {
    using namespace wtest::refusal;
    const std::vector<Listed> listed = {
        {{"PSO TR2850+ USB", "Korvent TR2850+", "USB001", kBidi, ""}, 160},
        {{"PSO TR2950+ LPT", "Korvent TR2950+", "LPT1:", kBidi, ""}, 160},
        // The LAN test comes first: no bidirectional support needed.
        {{"PSO TR2950+ LAN", "Korvent TR2950+", "LPT_10.0.0.7:lp", 0, ""}, 160},
        {{"PSO TR2850+ no bidi", "Korvent TR2850+", "LPT2:", 0, ""}, 188},
        {{"PSO TR5100Ace", "Korvent TR5100Ace", "USB001", kBidi, ""}, 187},
    };
    // The printers are seeded before the program starts, so its list includes them.
    for (const Listed& entry : listed) WCHECK(wtest::addPrinter(entry.printer));

    wtest::Process process = wtest::start(kProgram);
    HWND dialog = wtest::waitSelectionDialog(process.id, 30000);
    WCHECK(dialog != nullptr);
    // Without the dialog there is nothing to check, so the process is killed and the test ends.
    if (dialog == nullptr) {
        wtest::kill(process);
        return wtest::finish();
    }
    WCHECK_EQ(wtest::windowText(dialog), std::string("PANSET"));
    // Every seeded printer must appear, with its port text shown unchanged. That includes the LAN
    // port whose name also holds "LPT".
    const std::vector<wtest::PrinterRow> rows = wtest::listRows(dialog);
    for (const Listed& entry : listed) {
        const int row = wtest::findRow(rows, entry.printer.name);
        WCHECK(row >= 0);
        if (row < 0) continue;
        WCHECK_EQ(rows[row].port, entry.printer.port);
        wtest::checkRowIcon(dialog, row, kProgram, entry.printer.name, entry.icon);
    }
    // Both columns must show their texts whole.
    WCHECK(wtest::columnShowsTextsWhole(dialog, 0));
    WCHECK(wtest::columnShowsTextsWhole(dialog, 1));
    wtest::screenshot("printers-selection-PANSET");

    struct Refusal {
        const char* name;
        // The texts are referenced from wtest::refusal rather than copied.
        const std::string& text;
    };
    const Refusal refusals[] = {
        {"PSO TR5100Ace", kOtherModel},
        {"PSO TR2850+ no bidi", kBidiOff},
    };
    // For each refused printer: focus its row, press OK, expect the message, dismiss it, and wait
    // for the dialog to come back. The rows are read again each time because the dialog handle may
    // change. A missing box or dialog breaks the loop, so nothing later uses a null window.
    for (const Refusal& refusal : refusals) {
        const int row = wtest::findRow(wtest::listRows(dialog), refusal.name);
        WCHECK(row >= 0);
        wtest::focusRow(dialog, row);
        wtest::pressButton(dialog, wtest::kSelectionOk);
        HWND box = wtest::waitProgramMessage(process.id, 10000);
        WCHECK(box != nullptr);
        if (box == nullptr) break;
        WCHECK_EQ(wtest::messageBoxText(box), refusal.text);
        WCHECK(wtest::answerMessage(box, IDOK));
        dialog = wtest::waitSelectionDialog(process.id, 10000);
        WCHECK(dialog != nullptr);
        if (dialog == nullptr) break;
    }

    // Cancel ends the program without a message.
    if (dialog != nullptr) {
        // No message may appear within 2 s of pressing Cancel.
        wtest::pressButton(dialog, wtest::kSelectionCancel);
        WCHECK(wtest::waitProgramMessage(process.id, 2000) == nullptr);
    }
    // exitCode starts at 1, so it reads 0 only if waitExit wrote 0.
    DWORD exitCode = 1;
    WCHECK(wtest::waitExit(process, 20000, &exitCode));
    WCHECK_EQ(exitCode, 0u);
    // Kills the process in case it did not exit, then removes the seeded printers.
    wtest::kill(process);
    for (const Listed& entry : listed) WCHECK(wtest::deletePrinter(entry.printer.name));
    return wtest::finish();
}
