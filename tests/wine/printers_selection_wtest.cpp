// The printer selection of PANSETA2 on the prefix's spooler: every printer
// is listed with its port and the icon of its class, the columns fit the
// longest texts, unusable printers are refused with their messages and the
// dialog comes back, double-click acts as OK, a usable printer is accepted.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/driver/printer_dialog.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/wine_test.h"

namespace {

using namespace wtest::refusal;

const char kProgram[] = "PANSETA2.exe";
const char kCaption[] = "PANSET for TR5100Ace ";
const char kLprPortsKey[] = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\LPR Port\\Ports";

const std::string kNotSelected =
    "Printer is not selected. Select the printer corresponding with PANSET";

const DWORD kBidi = PRINTER_ATTRIBUTE_ENABLE_BIDI;

struct Listed {
    wtest::SeedPrinter printer;
    int icon;
    const std::string* refusal;  // message after OK; null: accepted
};

bool addLprPort(const std::string& name) {
    HKEY key = nullptr;
    const std::string path = std::string(kLprPortsKey) + "\\" + name;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// Focuses the printer's row, presses OK (or double-clicks the row) and
// expects `message`; after it the selection is shown again.
HWND refuse(wtest::Process& process, HWND dialog, const std::string& name,
            const std::string& message, bool doubleClick) {
    const int row = wtest::findRow(wtest::listRows(dialog), name);
    WCHECK(row >= 0);
    if (row < 0) return dialog;
    if (doubleClick) {
        wtest::doubleClickRow(dialog, row);
    } else {
        wtest::focusRow(dialog, row);
        wtest::pressButton(dialog, wtest::kSelectionOk);
    }
    HWND box = wtest::waitProgramMessage(process.id, 10000);
    if (box == nullptr) std::printf("%s: no message\n", name.c_str());
    WCHECK(box != nullptr);
    if (box == nullptr) return dialog;
    const std::string text = wtest::messageBoxText(box);
    if (text != message) std::printf("%s: got \"%s\"\n", name.c_str(), text.c_str());
    WCHECK_EQ(text, message);
    WCHECK(wtest::answerMessage(box, IDOK));
    HWND again = wtest::waitSelectionDialog(process.id, 10000);
    WCHECK(again != nullptr);
    return again;
}

}  // namespace

int main() {
    const std::string longName =
        "PSA2 printer with a rather long name that is wider than the first column";
    const std::string longPort = "PSA2_LONG_PORT_NAME_THAT_WIDENS_THE_PORT_COLUMN_USB";
    const std::vector<Listed> listed = {
        {{"PSA2 Ready USB", "Korvent TR5100Ace", "USB001", kBidi, ""}, 160, nullptr},
        {{"PSA2 Z\xfcrich LPT", "KORVENT TR5100AceN", "LPT1:", kBidi, ""}, 160, nullptr},
        {{"PSA2 LAN", "Korvent TR5100Ace", "PSA2_LPR_10.0.0.5", 0, ""}, 160, nullptr},
        {{"PSA2 File", "Korvent TR5100Ace", "FILE:", kBidi, ""}, 188, &kFilePort},
        {{"PSA2 Bidi off", "Korvent TR5100Ace", "USB001", 0, ""}, 188, &kBidiOff},
        {{"PSA2 Offline", "Korvent TR5100Ace", "LPT2:", kBidi | PRINTER_ATTRIBUTE_WORK_OFFLINE, ""},
         188,
         &kOffline},
        {{"PSA2 Separator", "Korvent TR5100Ace", "LPT3:", kBidi, "c:\\windows\\pcl.sep"},
         188,
         &kSeparator},
        {{"PSA2 Serial", "Korvent TR5100Ace", "COM2:", kBidi, ""}, 188, &kUnsupported},
        {{"PSA2 Other model", "Korvent TR5300Ace", "USB001", kBidi, ""}, 187, &kOtherModel},
        {{longName, "Korvent TR5300", longPort, kBidi, ""}, 187, &kOtherModel},
    };
    WCHECK(addLprPort("PSA2_LPR_10.0.0.5"));
    for (const Listed& entry : listed) WCHECK(wtest::addPrinter(entry.printer));

    wtest::Process process = wtest::start(kProgram);
    HWND dialog = wtest::waitSelectionDialog(process.id, 30000);
    WCHECK(dialog != nullptr);
    if (dialog == nullptr) {
        wtest::kill(process);
        return wtest::finish();
    }
    WCHECK_EQ(wtest::windowText(dialog), std::string(kCaption));

    // Every printer with its port and icon; row i uses image i.
    const std::vector<wtest::PrinterRow> rows = wtest::listRows(dialog);
    for (const Listed& entry : listed) {
        const int row = wtest::findRow(rows, entry.printer.name);
        if (row < 0) std::printf("not listed: %s\n", entry.printer.name.c_str());
        WCHECK(row >= 0);
        if (row < 0) continue;
        WCHECK_EQ(rows[row].port, entry.printer.port);
        WCHECK_EQ(rows[row].image, row);
        wtest::checkRowIcon(dialog, row, kProgram, entry.printer.name, entry.icon);
    }
    // The columns are at least as wide as their longest texts.
    WCHECK(wtest::columnWidth(dialog, 0) >= wtest::screenTextWidth(longName));
    WCHECK(wtest::columnWidth(dialog, 1) >= wtest::screenTextWidth(longPort));
    WCHECK(wtest::columnShowsTextsWhole(dialog, 0));
    WCHECK(wtest::columnShowsTextsWhole(dialog, 1));
    wtest::screenshot("printers-selection-PANSETA2");

    // A settings change rebuilds the list in place: a printer added since
    // is listed with its icon, nothing is listed twice, the two columns stay.
    const wtest::SeedPrinter added{"PSA2 Added later", "Korvent TR5100Ace", "USB001", kBidi, ""};
    WCHECK(wtest::addPrinter(added));
    DWORD_PTR ignored = 0;  // sent as the system's broadcast is (it cannot be posted)
    SendMessageTimeoutA(dialog, WM_SETTINGCHANGE, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
    WCHECK(wtest::waitUntilListed(dialog, added.name, 10000));
    {
        const std::vector<wtest::PrinterRow> again = wtest::listRows(dialog);
        for (std::size_t i = 0; i < again.size(); ++i) {
            WCHECK_EQ(wtest::findRow(again, again[i].name), static_cast<int>(i));
        }
        for (const Listed& entry : listed) WCHECK(wtest::findRow(again, entry.printer.name) >= 0);
        WCHECK_EQ(wtest::columnCount(dialog), 2);
        const int row = wtest::findRow(again, added.name);
        WCHECK(row >= 0 && again[row].image == row);
        WCHECK(row >= 0 && wtest::rowIcon(dialog, row, kProgram, {160, 187, 188}) == 160);
    }
    // A printer deleted after the listing is refused when chosen.
    WCHECK(wtest::deletePrinter(added.name));
    dialog = refuse(process, dialog, added.name, kUnsupported, false);

    // OK without a focused row: the message, and the dialog stays.
    wtest::focusRow(dialog, -1);
    WCHECK_EQ(wtest::focusedRow(dialog), -1);
    wtest::pressButton(dialog, wtest::kSelectionOk);
    HWND box = wtest::waitProgramMessage(process.id, 10000);
    WCHECK(box != nullptr);
    if (box != nullptr) {
        WCHECK_EQ(wtest::messageBoxText(box), kNotSelected);
        WCHECK(wtest::answerMessage(box, IDOK));
    }
    WCHECK(IsWindow(dialog));

    // Every unusable printer is refused and the printers are listed again;
    // a double click acts as OK on its row.
    bool doubleClick = false;
    for (const Listed& entry : listed) {
        if (entry.refusal == nullptr) continue;
        dialog = refuse(process, dialog, entry.printer.name, *entry.refusal, doubleClick);
        doubleClick = !doubleClick;
    }

    // A usable printer ends the selection: no selection message, the
    // dialog does not come back; the program goes on to its first read.
    const int ready = wtest::findRow(wtest::listRows(dialog), "PSA2 Ready USB");
    WCHECK(ready >= 0);
    wtest::focusRow(dialog, ready);
    wtest::pressButton(dialog, wtest::kSelectionOk);
    for (int i = 0; i < 100 && IsWindow(dialog); ++i) Sleep(50);
    WCHECK(!IsWindow(dialog));
    // The selection's refusals come at once; the program is on its start-up
    // read now (which has no printer to answer here and is not waited for):
    // no selection message and no new listing within a few seconds.
    box = wtest::waitProgramMessage(process.id, 5000);
    if (box != nullptr) {
        const std::string text = wtest::messageBoxText(box);
        std::printf("after the selection: \"%s\"\n", text.c_str());
        WCHECK(text != kNotSelected);
        for (const Listed& entry : listed) {
            WCHECK(entry.refusal == nullptr || text != *entry.refusal);
        }
    }
    WCHECK(wtest::waitSelectionDialog(process.id, 1000) == nullptr);
    wtest::kill(process);
    for (const Listed& entry : listed) WCHECK(wtest::deletePrinter(entry.printer.name));
    return wtest::finish();
}
