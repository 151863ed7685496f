/*
 * Test helpers for driving the shell programs: read a file's bytes, wait for the busy notice (a
 * window holding control 1054) to come and go, start a program and pick a printer in its selection
 * dialog, and quit through the save question. The notice search enumerates top-level windows and
 * keeps the first one owned by the given process.
 */
#include "support/files_driver.h"

#include <cstdio>

#include "tools/driver/printer_dialog.h"

namespace wtest {

// Returns an empty vector when the file cannot be opened. Otherwise it reads 4096-byte blocks
// until ReadFile fails or returns zero bytes; sharing write access lets it read a file the program
// still holds open.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    std::uint8_t buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    CloseHandle(file);
    return bytes;
}

bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

struct NoticeQuery {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK matchNotice(HWND window, LPARAM parameter) {
    auto* query = reinterpret_cast<NoticeQuery*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Returning FALSE stops EnumWindows at the first match.
    if (owner != query->processId || GetDlgItem(window, 1054) == nullptr) return TRUE;
    query->found = window;
    return FALSE;
}

HWND busyNotice(DWORD processId) {
    NoticeQuery query{processId, nullptr};
    EnumWindows(matchNotice, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

}  // namespace

// True only if the notice appears within appearMs and then vanishes within endMs. Each wait has
// its own timer, polled every 20 ms; unsigned tick subtraction stays right across a GetTickCount
// wrap.
bool waitConversation(DWORD processId, DWORD appearMs, DWORD endMs) {
    DWORD start = GetTickCount();
    while (busyNotice(processId) == nullptr) {
        if (GetTickCount() - start >= appearMs) return false;
        Sleep(20);
    }
    start = GetTickCount();
    while (busyNotice(processId) != nullptr) {
        if (GetTickCount() - start >= endMs) return false;
        Sleep(20);
    }
    return true;
}

// process is assigned even when this returns false, so callers still have to kill it.
bool startAndSelect(Process& process, const char* program, const char* printer) {
    process = start(program);
    HWND dialog = waitSelectionDialog(process.id, 30000);
    WCHECK(dialog != nullptr);
    if (dialog == nullptr) return false;
    const int row = findRow(listRows(dialog), printer);
    WCHECK(row >= 0);
    if (row < 0) return false;
    focusRow(dialog, row);
    pressButton(dialog, kSelectionOk);
    return true;
}

void quitProgram(Process& process, HWND mainWindow, int answer) {
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    HWND box = waitProgramMessage(process.id, 20000);
    WCHECK(box != nullptr);
    if (box != nullptr) {
        WCHECK_EQ(messageBoxText(box), std::string("Quit PANSET. \n\n Save the setting value?"));
        WCHECK(answerMessage(box, answer));
    }
    DWORD exitCode = 1;
    // Up to five 2000 ms waits, each followed by answering OK to any further box; then one last
    // 10000 ms wait before failing and killing.
    for (int i = 0; i < 5 && !waitExit(process, 2000, &exitCode); ++i) {
        HWND later = waitProgramMessage(process.id, 500);
        if (later != nullptr) {
            std::printf("at quit: \"%s\"\n", messageBoxText(later).c_str());
            answerMessage(later, IDOK);
        }
    }
    if (!waitExit(process, 10000, &exitCode)) {
        fail(__FILE__, __LINE__, "the program did not end");
        kill(process);
    }
}

}  // namespace wtest
