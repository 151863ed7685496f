// With no printer of its model installed the selection never becomes
// interactive: PANSETA1 shows the "no printers" message at once and ends.
// It takes the model's printers away for a moment and puts them back, in a
// prefix of its own (scripts/wine-env.sh), so no other test sees them gone.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/driver/printer_dialog.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/wine_test.h"

int main() {
    const std::string kNoModel =
        "There was no printers which can cope with Remote Panel in the selectable printers."
        "\nInstall the printer can cope with PANSET";
    // Printers of other models (and one whose driver name only starts like
    // the model's) are listed but do not count.
    const std::vector<wtest::SeedPrinter> others = {
        {"PSN Other TR5100Ace", "Korvent TR5100Ace", "USB001", PRINTER_ATTRIBUTE_ENABLE_BIDI, ""},
        {"PSN Other TR5300", "Korvent TR5300", "LPT1:", PRINTER_ATTRIBUTE_ENABLE_BIDI, ""},
    };
    for (const wtest::SeedPrinter& printer : others) WCHECK(wtest::addPrinter(printer));
    const std::vector<wtest::SeedPrinter> removed =
        wtest::removePrintersWithDrivers({"Korvent TR5100"});

    wtest::Process process = wtest::start("PANSETA1.exe");
    HWND box = wtest::waitProgramMessage(process.id, 30000);
    WCHECK(box != nullptr);
    if (box != nullptr) {
        WCHECK_EQ(wtest::messageBoxText(box), kNoModel);
        // The list was never offered to the user.
        WCHECK(wtest::waitSelectionDialog(process.id, 0) == nullptr);
        WCHECK(wtest::answerMessage(box, IDOK));
    }
    DWORD exitCode = 1;
    WCHECK(wtest::waitExit(process, 20000, &exitCode));
    WCHECK_EQ(exitCode, 0u);
    wtest::kill(process);

    wtest::restorePrinters(removed);
    for (const wtest::SeedPrinter& printer : others) WCHECK(wtest::deletePrinter(printer.name));
    return wtest::finish();
}
