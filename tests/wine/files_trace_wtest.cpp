// The trace log of PANSETA2 with a printer that answers (the port monitor
// stand-in): absent, it is never created; once created empty, every reply of
// every following settings read is appended in order and nothing is lost.
#include <algorithm>
#include <string>
#include <vector>

#include "support/files_driver.h"
#include "tools/driver/printer_dialog.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/wine_test.h"

namespace {

const char kProgram[] = "PANSETA2.exe";
const char kPrinter[] = "FILES TRACE A2";
const char kTraceLog[] = "c:\\panseta2.log";
const char kReadQuestion[] = "Get the setting information from Printer. \n\n Is it OK?";
constexpr int kReadingCommand = 40002;

// The start-up read has run and no message followed it.
HWND waitReadDone(wtest::Process& process) {
    WCHECK(wtest::waitConversation(process.id, 30000, 90000));
    HWND box = wtest::waitProgramMessage(process.id, 1000);
    if (box != nullptr) {
        wtest::fail(__FILE__, __LINE__, "message: " + wtest::messageBoxText(box));
        wtest::answerMessage(box, IDABORT);
        return nullptr;
    }
    HWND main = wtest::waitWindow(process.id, "panseta2", nullptr, 5000);
    WCHECK(main != nullptr);
    return main;
}

// Waits until the log has stopped growing for two seconds.
std::vector<std::uint8_t> settledLog() {
    std::vector<std::uint8_t> last = wtest::fileBytes(kTraceLog);
    for (int still = 0, i = 0; still < 8 && i < 200; ++i) {
        Sleep(250);
        std::vector<std::uint8_t> now = wtest::fileBytes(kTraceLog);
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return last;
}

bool contains(const std::vector<std::uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// One run: start-up read, optionally a user read, quit without storing.
std::vector<std::uint8_t> run(bool userRead, std::vector<std::uint8_t>* afterStartUp) {
    wtest::Process process;
    if (!wtest::startAndSelect(process, kProgram, kPrinter)) {
        wtest::kill(process);
        return {};
    }
    HWND main = waitReadDone(process);
    if (main == nullptr) {
        wtest::kill(process);
        return {};
    }
    if (afterStartUp != nullptr) *afterStartUp = settledLog();
    if (userRead) {
        PostMessageA(main, WM_COMMAND, kReadingCommand, 0);
        HWND box = wtest::waitProgramMessage(process.id, 10000);
        WCHECK(box != nullptr);
        if (box != nullptr) {
            WCHECK_EQ(wtest::messageBoxText(box), std::string(kReadQuestion));
            WCHECK(wtest::answerMessage(box, IDOK));
            WCHECK(wtest::waitConversation(process.id, 10000, 90000));
        }
    }
    std::vector<std::uint8_t> log = settledLog();
    wtest::quitProgram(process, main, IDNO);
    return log;
}

}  // namespace

int main() {
    wtest::SeedPrinter printer{kPrinter, "Korvent TR5100Ace", "USB001",
                               PRINTER_ATTRIBUTE_ENABLE_BIDI, ""};
    WCHECK(wtest::addPrinter(printer));
    wtest::Process monitor = wtest::start("pxmonitor.exe", "PANSETA2 --global --seconds 280");
    DeleteFileA(kTraceLog);

    // No log: a whole run with replies creates none.
    run(false, nullptr);
    WCHECK(!wtest::fileExists(kTraceLog));

    // An empty log: the start-up read's replies, then the user read's.
    HANDLE log = CreateFileA(kTraceLog, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    WCHECK(log != INVALID_HANDLE_VALUE);
    CloseHandle(log);
    std::vector<std::uint8_t> startUp;
    const std::vector<std::uint8_t> afterUserRead = run(true, &startUp);
    WCHECK(!startUp.empty());
    WCHECK(contains(startUp, "TR5100-E"));  // the model answer, as received
    WCHECK(afterUserRead.size() > startUp.size());
    WCHECK(std::equal(startUp.begin(), startUp.end(), afterUserRead.begin()));

    // The next run's start-up read appends the same replies once more.
    const std::vector<std::uint8_t> afterSecondRun = run(false, nullptr);
    std::vector<std::uint8_t> expected = afterUserRead;
    expected.insert(expected.end(), startUp.begin(), startUp.end());
    WCHECK(afterSecondRun == expected);

    DeleteFileA(kTraceLog);
    wtest::kill(monitor);
    WCHECK(wtest::deletePrinter(kPrinter));
    return wtest::finish();
}
