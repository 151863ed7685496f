// The readiness check before every printer command, on the spooler's
// current state: PANSETA2 is started with a usable printer (the failed
// first read answered with Ignore); then the printer is changed behind its
// back and each Reading command is refused with the message of the new
// state, until the printer is usable again; a deleted printer is refused
// at every command.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/driver/printer_dialog.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/wine_test.h"

namespace {

using namespace wtest::refusal;

const char kProgram[] = "PANSETA2.exe";
const char kClass[] = "panseta2";
const char kCaption[] = "PANSET for TR5100Ace ";
const char kDriver[] = "Korvent TR5100Ace";
// A name outside ASCII: the program opens it by its UTF-16 name.
const char kPrinter[] = "PSR Ready check \xe9t\xe9";
const int kReadingButton = 1053;
const DWORD kBidi = PRINTER_ATTRIBUTE_ENABLE_BIDI;

const std::string kDeleted = "Printer is deleted. Install the printer corresponding to PANSET";

// Presses Reading and returns the text of the message that follows ("" when
// none comes), answering it with Cancel/No/OK so that no command runs.
std::string pressReading(wtest::Process& process, HWND main) {
    HWND container = FindWindowExA(main, nullptr, "#32770", nullptr);
    HWND button = GetDlgItem(container, kReadingButton);
    WCHECK(button != nullptr);
    if (button == nullptr) return "";
    PostMessageA(button, BM_CLICK, 0, 0);
    HWND box = wtest::waitProgramMessage(process.id, 10000);
    if (box == nullptr) return "";
    const std::string text = wtest::messageBoxText(box);
    int answer = IDOK;
    if (GetDlgItem(box, IDCANCEL) != nullptr) answer = IDCANCEL;
    if (GetDlgItem(box, IDNO) != nullptr) answer = IDNO;
    WCHECK(wtest::answerMessage(box, answer));
    return text;
}

}  // namespace

int main() {
    wtest::SeedPrinter printer{kPrinter, kDriver, "USB001", kBidi, ""};
    WCHECK(wtest::addPrinter(printer));

    wtest::Process process = wtest::start(kProgram);
    HWND dialog = wtest::waitSelectionDialog(process.id, 30000);
    WCHECK(dialog != nullptr);
    HWND main = nullptr;
    if (dialog != nullptr) {
        const int row = wtest::findRow(wtest::listRows(dialog), kPrinter);
        WCHECK(row >= 0);
        wtest::focusRow(dialog, row);
        wtest::pressButton(dialog, wtest::kSelectionOk);
        // No printer answers here: the first read fails; go on without it.
        HWND box = wtest::waitProgramMessage(process.id, 90000);
        WCHECK(box != nullptr);
        if (box != nullptr) {
            WCHECK_EQ(wtest::messageBoxText(box),
                      std::string("Failure in reading settings from printer. \n Continue?"));
            WCHECK(wtest::answerMessage(box, IDIGNORE));
        }
        main = wtest::waitWindow(process.id, kClass, kCaption, 20000);
    }
    WCHECK(main != nullptr);
    if (main == nullptr) {
        wtest::kill(process);
        wtest::deletePrinter(kPrinter);
        return wtest::finish();
    }

    struct Change {
        const char* port;
        DWORD attributes;
        const char* separator;
        const std::string* refusal;
    };
    const Change changes[] = {
        {"USB001", kBidi | PRINTER_ATTRIBUTE_WORK_OFFLINE, "", &kOffline},
        {"USB001", 0, "", &kBidiOff},
        {"LPT1:", kBidi, "c:\\windows\\pcl.sep", &kSeparator},
        {"FILE:", kBidi, "", &kFilePort},
        {"COM1:", kBidi, "", &kUnsupported},
    };
    for (const Change& change : changes) {
        printer.port = change.port;
        printer.attributes = change.attributes;
        printer.separatorFile = change.separator;
        WCHECK(wtest::addPrinter(printer));
        const std::string text = pressReading(process, main);
        if (text != *change.refusal) std::printf("%s: got \"%s\"\n", change.port, text.c_str());
        WCHECK_EQ(text, *change.refusal);
        // The command was dropped: nothing else is asked.
        WCHECK(wtest::waitProgramMessage(process.id, 1000) == nullptr);
    }

    // Usable again: the command goes on to its own question.
    printer.port = "USB001";
    printer.attributes = kBidi;
    printer.separatorFile = "";
    WCHECK(wtest::addPrinter(printer));
    const std::string accepted = pressReading(process, main);
    std::printf("usable printer, Reading asks: \"%s\"\n", accepted.c_str());
    WCHECK(!accepted.empty());
    WCHECK(accepted != kDeleted);
    for (const Change& change : changes) WCHECK(accepted != *change.refusal);

    // A deleted printer is refused at every command.
    WCHECK(wtest::deletePrinter(kPrinter));
    for (int attempt = 0; attempt < 2; ++attempt) WCHECK_EQ(pressReading(process, main), kDeleted);

    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND box = wtest::waitProgramMessage(process.id, 10000);
    if (box != nullptr) wtest::answerMessage(box, IDNO);
    DWORD exitCode = 1;
    WCHECK(wtest::waitExit(process, 20000, &exitCode));
    wtest::kill(process);
    return wtest::finish();
}
