// Driving the programs from outside, for the Windows-side tests and the
// try-it-out tour: checks that report file and line, and helpers that start
// a program and find and drive its windows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wtest {

// Counts a failed check and prints it; the test program's exit code is the
// number of failures (0 when all passed).
void fail(const char* file, int line, const std::string& what);
int failures();
int finish();  // prints a summary, returns the exit code

#define WCHECK(cond)                                                    \
    do {                                                                \
        if (!(cond)) ::wtest::fail(__FILE__, __LINE__, "CHECK " #cond); \
    } while (0)
#define WCHECK_EQ(a, b)                                                               \
    do {                                                                              \
        const auto& wa_ = (a);                                                        \
        const auto& wb_ = (b);                                                        \
        if (!(wa_ == wb_))                                                            \
            ::wtest::fail(__FILE__, __LINE__, std::string("CHECK_EQ " #a " == " #b)); \
    } while (0)

// The folder of the programs under test (the build's bin folder), with a
// trailing backslash: PANSET_BIN_DIR (a host path) when it is set, else the
// folder of the running program.
std::string binFolder();
// The folder for the files a test leaves (NVRAM dumps, logs, outputs):
// "output" beside the running program, made on first use.
std::string outputFolder();

// How long a wait for the programs may take: `timeoutMs` as written, or
// four times that in the 32-bit lane (PANSET_WINE_LANE=wine32), where every
// Windows process, Wine's own too, runs under CPU emulation and a loaded
// machine can take that much longer to start one. The waits below apply it
// themselves; a wait that passes returns as soon as its condition holds.
DWORD patience(DWORD timeoutMs);

struct Process {
    HANDLE handle = nullptr;
    DWORD id = 0;
};

// Starts a program of the bin folder (or a full path) with a command line.
Process start(const std::string& program, const std::string& arguments = "",
              const std::string& workingFolder = "");
// Starts a program of the bin folder with its standard output and error
// going to `outputFile` (made anew; readable while the program runs).
Process startWithOutput(const std::string& program, const std::string& arguments,
                        const std::string& outputFile);
// Waits for exit; returns false on time-out. Exit code through `exitCode`.
bool waitExit(Process& process, DWORD timeoutMs, DWORD* exitCode = nullptr);
void kill(Process& process);

// Polls until a top-level window of the process with this class (null: any)
// and caption (null: any) is visible, or the time-out passes.
HWND waitWindow(DWORD processId, const char* className, const char* caption, DWORD timeoutMs);
// Polls for a message box (#32770 dialog) of the process; returns it or null.
HWND waitMessageBox(DWORD processId, DWORD timeoutMs);
// The static text of a message box (its control 0xFFFF).
std::string messageBoxText(HWND box);
std::string windowText(HWND window);

// Reads and writes the memory of another process (a block the test put
// there with VirtualAllocEx). Under CPU emulation (the 32-bit lane) Wine's
// server sees a process's memory moved by the emulator's guest base; these
// measure that move once on the test's own memory and make up for it.
bool readRemote(HANDLE process, const void* address, void* data, SIZE_T size);
bool writeRemote(HANDLE process, void* address, const void* data, SIZE_T size);

// Saves a screenshot of the Xvfb screen under the build tree's screenshots
// folder (through ImageMagick's import on the host side).
void screenshot(const std::string& name);

}  // namespace wtest
