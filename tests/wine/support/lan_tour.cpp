#include "support/lan_tour.h"

#include <cstdio>
#include <thread>

namespace lantest {

namespace {
const char kLanNoResponse[] =
    "No response from Printer.\n\nConfirm if cable is connected and if Printer power is on.";
const char kReadFailure[] = "Failure in reading settings from printer";
const char kReadingNotice[] = "Setting data is read from the printer";
const char kReadFailedQuestion[] = "Failure in reading settings from printer. \n Continue?";
constexpr int kPitchCombo = 1103;
}  // namespace

PrintServerRun startPrintServer(const LanProgram& program, printserver::DataMode mode) {
    PrintServerRun run;
    run.files.nvramFile = outputFolder() + program.name + "_nvram.txt";
    run.files.logFile = outputFolder() + program.name + "_sends.txt";
    printserver::Options options;
    options.address = program.address;
    options.serveStatus = false;
    options.lifetimeMs = 600000;
    if (mode == printserver::DataMode::Printer) {
        WCHECK(printserver::parseDataMode(std::string("printer:") + program.stem, options));
        options.nvramFile = run.files.nvramFile;
        options.logFile = run.files.logFile;
    } else {
        options.data = mode;
    }
    run.server = std::make_unique<printserver::Server>(options);
    if (!run.server->start()) {
        std::printf("print server: %s\n", run.server->lastError().c_str());
        WCHECK(false);
        run.server.reset();
    }
    return run;
}

// Chooses the printer in the selection dialog of a started program.
bool choosePrinter(const Process& process, const std::string& printerName) {
    HWND selection = waitSelectionDialog(process.id, 60000);
    WCHECK(selection != nullptr);
    if (selection == nullptr) {
        screenshot(std::string("lan_no_selection"));
        return false;
    }
    const int row = findRow(listRows(selection), printerName);
    WCHECK(row >= 0);
    if (row < 0) return false;
    focusRow(selection, row);
    pressButton(selection, kSelectionOk);
    return true;
}

// Answers every program message with OK until none comes for `quietMs`;
// returns how many there were.
int answerAll(DWORD processId, DWORD quietMs) {
    int count = 0;
    while (HWND box = waitProgramMessage(processId, quietMs)) {
        std::printf("  message: %s\n", messageBoxText(box).c_str());
        answerMessage(box, IDOK);
        ++count;
    }
    return count;
}

// A port name whose address part is empty or no address at all: the
// start-up read ends as the no-response failure at once, then the start-up
// asks whether to go on.
void unusableAddress(const LanProgram& program, const std::string& address) {
    const std::string printerName = std::string(program.name) + " no address";
    const ShellProgram& shell = shellProgram(program.stem);
    deletePrinter(printerName);  // the driver of a printer left over would stay
    deletePrinter(printerName);
    WCHECK(addLanPrinter(program.stem, printerName, program.driver,
                         lanPortName(program.stem, address)));
    Process process = start(shell.exe);
    if (!choosePrinter(process, printerName)) {
        kill(process);
        return;
    }
    const DWORD begin = GetTickCount();
    HWND box = waitProgramMessage(process.id, 20000);
    WCHECK(box != nullptr);
    if (box != nullptr) {
        WCHECK_EQ(messageBoxText(box), std::string(kLanNoResponse));
        answerMessage(box, IDOK);
    }
    box = waitProgramMessage(process.id, 20000);
    WCHECK(box != nullptr);
    if (box != nullptr) {
        WCHECK_EQ(messageBoxText(box), std::string(kReadFailedQuestion));
        answerMessage(box, IDCANCEL);
    }
    std::printf("%s, address \"%s\": ended after %lu ms\n", program.stem, address.c_str(),
                static_cast<unsigned long>(GetTickCount() - begin));
    WCHECK(waitExit(process, 20000));
    if (process.handle != nullptr) kill(process);
    deletePrinter(printerName);
}

namespace {

struct BusyNoticeSearch {
    HWND main;
    const char* text;
    HWND found;
};

BOOL CALLBACK matchBusyNotice(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<BusyNoticeSearch*>(param);
    if (GetWindow(window, GW_OWNER) != search->main || !IsWindowVisible(window)) return TRUE;
    if (FindWindowExA(window, nullptr, "Static", search->text) == nullptr) return TRUE;
    search->found = window;
    return FALSE;
}

// The busy notice the main window owns while a conversation runs (a dialog
// with `text`), or null.
HWND findBusyNotice(HWND mainWindow, const char* text) {
    BusyNoticeSearch search{mainWindow, text, nullptr};
    EnumWindows(matchBusyNotice, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Sends a harmless message to the window every 200 ms from a thread of the
// test, as Windows does to tell whether a window still answers, for as long
// as the conversation's busy notice is shown, and keeps the longest time
// between two answers (the last one counted up to the moment the notice is
// hidden: the conversation's last pause comes before it, and what the
// window manager does while the notice is destroyed and the main window
// activated again is no longer the conversation).
class AnswerWatch {
  public:
    AnswerWatch(HWND window, HWND notice)
        : window_(window), notice_(notice), thread_([this] { run(); }) {}
    ~AnswerWatch() { stop(); }
    DWORD stop() {
        if (thread_.joinable()) thread_.join();
        return longest_;
    }
    // When the longest gap ended, counted from the start of the watch.
    DWORD longestEnd() const { return longestEnd_; }
    DWORD watched() const { return watched_; }

  private:
    void note(DWORD start, DWORD& last, DWORD now) {
        if (now - last > longest_) {
            longest_ = now - last;
            longestEnd_ = now - start;
        }
        last = now;
    }
    void run() {
        const DWORD start = GetTickCount();
        DWORD last = start;
        for (;;) {
            if (!IsWindowVisible(notice_)) {
                note(start, last, GetTickCount());
                break;
            }
            DWORD_PTR result = 0;
            if (SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, 100, &result) != 0)
                note(start, last, GetTickCount());
            Sleep(200);
        }
        watched_ = GetTickCount() - start;
    }
    HWND window_;
    HWND notice_;
    DWORD longest_ = 0;
    DWORD longestEnd_ = 0;
    DWORD watched_ = 0;
    std::thread thread_;
};

}  // namespace

// Start-up read, transfer, defaulting with its re-read, list printing, then
// (with `failures`) a print server that never answers and one that is gone;
// then the quit.
void tour(const LanProgram& program, bool failures) {
    const ShellProgram& shell = shellProgram(program.stem);
    const std::string printerName = std::string(program.name) + " printer";
    deletePrinter(printerName);
    WCHECK(addLanPrinter(program.stem, printerName, program.driver,
                         lanPortName(program.stem, program.address)));
    PrintServerRun printer = startPrintServer(program, printserver::DataMode::Printer);
    if (!printer.server) return;

    Process process = start(shell.exe);
    if (!choosePrinter(process, printerName)) {
        kill(process);
        return;
    }
    HWND main = waitWindow(process.id, shell.windowClass, shell.caption, 30000);
    WCHECK(main != nullptr);
    if (main == nullptr) {
        kill(process);
        return;
    }

    // The start-up read over TCP: no message, the query reached the printer.
    WCHECK(printer.server->waitDataConnectionsEnded(1, 60000));
    WCHECK(waitIdle(process.id, 30000));
    Sleep(500);  // the page is refreshed as the busy notice goes
    WCHECK(waitProgramMessage(process.id, 500) == nullptr);
    const std::string startUp = readTextFile(printer.files.logFile);
    WCHECK(startUp.find("?MODEL  \\r") != std::string::npos);
    WCHECK_EQ(countOf(startUp, "?NVRAM  \\r"), 1);
    screenshot(std::string(program.name) + "_read");

    // A transfer: the printer's NVRAM takes the changed PITCH, and the
    // stream ends with SAVE and EXIT.
    HWND menu1 = switchTab(main, 0);
    const std::string before = listText(menu1, kPitchCombo);
    chooseInList(menu1, kPitchCombo, 7);
    std::string chosen;
    WCHECK(waitUntil(
        [&] {
            chosen = listText(menu1, kPitchCombo);
            return !chosen.empty() && chosen != before;
        },
        5000));
    std::printf("%s: PITCH %s -> %s\n", program.stem, before.c_str(), chosen.c_str());
    WCHECK(runConfirmedCommand(main, process.id, 40005, "Change to the setting value?"));
    WCHECK(
        waitUntil([&] { return nvramValue(printer.files, "MENU1   PITCH   ") == chosen; }, 40000));
    WCHECK(waitIdle(process.id, 30000));
    const std::string afterTransfer = readTextFile(printer.files.logFile);
    WCHECK(afterTransfer.find("MENU1  :EMULATE:") != std::string::npos);
    WCHECK(afterTransfer.find("SAVE   \\rEXIT   \\r") != std::string::npos);
    WCHECK(waitProgramMessage(process.id, 500) == nullptr);

    // Defaulting, then the re-read shows the printer's defaults.
    WCHECK(runConfirmedCommand(main, process.id, 40006,
                               "Return the settings to the factory default value?"));
    WCHECK(
        waitUntil([&] { return nvramValue(printer.files, "MENU1   PITCH   ") == before; }, 40000));
    WCHECK(waitUntil(
        [&] { return countOf(readTextFile(printer.files.logFile), "?NVRAM  \\r") == 2; }, 60000));
    WCHECK(waitUntil([&] { return listText(visiblePageOf(main), kPitchCombo) == before; }, 30000));
    WCHECK(waitIdle(process.id, 30000));
    WCHECK(waitProgramMessage(process.id, 1000) == nullptr);

    // List printing ends with the print-finished question.
    WCHECK(runConfirmedCommand(main, process.id, 40020, "Print Setup list. \n\n Is it OK?"));
    HWND finished = waitDialogWithControl(process.id, 1060, 40000);
    WCHECK(finished != nullptr);
    screenshot(std::string(program.name) + "_list");
    if (finished != nullptr) PostMessageA(finished, WM_COMMAND, 1060, 0);
    WCHECK_EQ(countOf(readTextFile(printer.files.logFile), "LIST   \\rEXIT   \\r"), 1);
    WCHECK(waitIdle(process.id, 30000));
    printer.server->stop();
    if (!failures) {
        quitAnsweringEverything(main, process);
        deletePrinter(printerName);
        return;
    }

    // A print server that takes the bytes and never answers: the read waits
    // out its time-out, the read failure is shown, and all the while the
    // window keeps answering.
    {
        PrintServerRun silent = startPrintServer(program, printserver::DataMode::Sink);
        WCHECK(runConfirmedCommand(main, process.id, 40002,
                                   "Get the setting information from Printer. \n\n Is it OK?"));
        const DWORD begin = GetTickCount();
        HWND notice = nullptr;
        WCHECK(waitUntil([&] { return (notice = findBusyNotice(main, kReadingNotice)) != nullptr; },
                         10000));
        AnswerWatch watch(main, notice);
        HWND box = waitProgramMessage(process.id, 60000);
        const DWORD longest = watch.stop();
        const DWORD waited = GetTickCount() - begin;
        std::printf(
            "%s, silent print server: message after %lu ms, window unanswered for at "
            "most %lu ms (until %lu ms of %lu ms)\n",
            program.stem, static_cast<unsigned long>(waited), static_cast<unsigned long>(longest),
            static_cast<unsigned long>(watch.longestEnd()),
            static_cast<unsigned long>(watch.watched()));
        WCHECK(watch.watched() >= 8000);  // the whole read was watched
        WCHECK(box != nullptr);
        if (box != nullptr) WCHECK_EQ(messageBoxText(box), std::string(kReadFailure));
        WCHECK(waited >= 8000 && waited < 40000);
        WCHECK(longest < 1500);
        answerAll(process.id, 3000);
        if (silent.server) silent.server->stop();
    }

    // Nobody listens on the address any more: the no-response message comes
    // at once and the program stays usable.
    WCHECK(runConfirmedCommand(main, process.id, 40002,
                               "Get the setting information from Printer. \n\n Is it OK?"));
    const DWORD begin = GetTickCount();
    HWND box = waitProgramMessage(process.id, 30000);
    const DWORD waited = GetTickCount() - begin;
    std::printf("%s, no print server: message after %lu ms\n", program.stem,
                static_cast<unsigned long>(waited));
    WCHECK(box != nullptr);
    if (box != nullptr) WCHECK_EQ(messageBoxText(box), std::string(kLanNoResponse));
    WCHECK(waited < 10000);
    answerAll(process.id, 3000);
    WCHECK(switchTab(main, 4) != nullptr);
    WCHECK(switchTab(main, 0) != nullptr);
    WCHECK_EQ(listText(visiblePageOf(main), kPitchCombo), before);

    quitAnsweringEverything(main, process);
    deletePrinter(printerName);
}

}  // namespace lantest
