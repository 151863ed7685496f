/*
 * Shared test support for driving programs under Wine. It counts failed checks and turns the count
 * into an exit code. It finds the binaries and output folders, starts programs as Process values
 * that waitExit or kill later close, and scales time-outs by the lane. It polls for top-level
 * windows and message boxes of a given process, reads and writes another process's memory
 * corrected by a measured offset, and takes screenshots through a host tool. Several values are
 * computed once, on first use, into function statics.
 */
#include "tools/driver/wine_test.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace wtest {

namespace {
// Shared by fail, failures and finish; nothing resets it, so it counts every failed check of the
// whole run.
int g_failures = 0;

// Every line reaches the log at once: a test that hangs or is ended by its
// time-out still shows how far it came.
const int g_unbuffered = [] {
    // Runs during static initialisation, before main, so even the first output is unbuffered.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    return 0;
}();
}  // namespace

void fail(const char* file, int line, const std::string& what) {
    ++g_failures;
    std::printf("%s:%d: FAILED %s\n", file, line, what.c_str());
    // Flushed as well, so the line is written at once even though the stream is unbuffered.
    std::fflush(stdout);
}

int failures() { return g_failures; }

int finish() {
    // Exit status: 0 when no check failed, 1 otherwise.
    std::printf(g_failures == 0 ? "all checks passed\n" : "%d check(s) failed\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}

namespace {
std::string ownFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    // Keeps the trailing backslash, e.g. "C:\t\run.exe" gives "C:\t\". With no backslash, npos + 1
    // wraps to 0 and the result is empty.
    return folder.substr(0, folder.find_last_of('\\') + 1);
}
}  // namespace

std::string binFolder() {
    static const std::string folder = [] {
        // An unset or empty variable falls back to the test executable's own folder. Otherwise
        // "/build/bin" becomes "Z:\build\bin\".
        const char* host = std::getenv("PANSET_BIN_DIR");
        if (host == nullptr || *host == '\0') return ownFolder();
        // Wine shows the host's root as drive Z.
        std::string path = std::string("Z:") + host;
        for (char& c : path) {
            if (c == '/') c = '\\';
        }
        if (path.back() != '\\') path += '\\';
        return path;
    }();
    return folder;
}

std::string outputFolder() {
    static const std::string folder = [] {
        const std::string path = ownFolder() + "output\\";
        // The result is ignored, so a folder that already exists is simply reused.
        CreateDirectoryA(path.c_str(), nullptr);
        return path;
    }();
    return folder;
}

Process start(const std::string& program, const std::string& arguments,
              const std::string& workingFolder) {
    // A bare program name is looked up in binFolder; anything containing a backslash is used as
    // given.
    std::string path = program.find('\\') == std::string::npos ? binFolder() + program : program;
    std::string commandLine = "\"" + path + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    Process result;
    // The command-line argument must be a writable buffer, hence &commandLine[0]. An empty working
    // folder lets the child inherit the caller's.
    if (!CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &info)) {
        fail(__FILE__, __LINE__, "CreateProcess " + path);
        return result;
    }
    // Only the process handle is kept, and it stays open until waitExit or kill closes it.
    CloseHandle(info.hThread);
    result.handle = info.hProcess;
    result.id = info.dwProcessId;
    return result;
}

Process startWithOutput(const std::string& program, const std::string& arguments,
                        const std::string& outputFile) {
    Process result;
    // The output file's handle is made inheritable and handles are inherited (TRUE below), so the
    // child writes both stdout and stderr into it.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE output =
        CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        fail(__FILE__, __LINE__, "cannot make " + outputFile);
        return result;
    }
    // Unlike start, the program is always taken from binFolder.
    const std::string path = binFolder() + program;
    std::string commandLine = "\"" + path + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION info{};
    if (CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                       nullptr, nullptr, &startup, &info)) {
        CloseHandle(info.hThread);
        result.handle = info.hProcess;
        result.id = info.dwProcessId;
    } else {
        fail(__FILE__, __LINE__, "CreateProcess " + path);
    }
    // The child holds its own copy of the handle, so the caller's copy is closed in both outcomes.
    CloseHandle(output);
    return result;
}

DWORD patience(DWORD timeoutMs) {
    static const DWORD factor = [] {
        char lane[16] = {};
        const DWORD length = GetEnvironmentVariableA("PANSET_WINE_LANE", lane, sizeof lane);
        // The "wine32" lane gets four times the time, e.g. 5000 ms becomes 20000. A value too long
        // for the buffer makes the call return the size it needs, which is at least 16 and so is
        // rejected.
        return length > 0 && length < sizeof lane && lstrcmpA(lane, "wine32") == 0 ? 4u : 1u;
    }();
    return timeoutMs * factor;
}

bool waitExit(Process& process, DWORD timeoutMs, DWORD* exitCode) {
    // A null handle (never started, or already waited for) counts as finished, so repeated calls
    // are harmless.
    if (process.handle == nullptr) return true;
    // On a time-out the handle stays open, so the caller can still kill the process.
    if (WaitForSingleObject(process.handle, patience(timeoutMs)) != WAIT_OBJECT_0) return false;
    if (exitCode != nullptr) GetExitCodeProcess(process.handle, exitCode);
    CloseHandle(process.handle);
    process.handle = nullptr;
    return true;
}

void kill(Process& process) {
    if (process.handle == nullptr) return;
    // The process ends with exit code 99; the wait of up to 5 s lets the termination complete
    // before the handle is closed.
    TerminateProcess(process.handle, 99);
    WaitForSingleObject(process.handle, 5000);
    CloseHandle(process.handle);
    process.handle = nullptr;
}

namespace {
struct WindowQuery {
    DWORD processId;
    const char* className;
    const char* caption;
    HWND found;
};

// EnumWindows callback. It skips windows of other processes and hidden ones; a null class or
// caption matches anything. Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK matchWindow(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<WindowQuery*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != query->processId || !IsWindowVisible(window)) return TRUE;
    char name[256];
    if (query->className != nullptr) {
        GetClassNameA(window, name, sizeof name);
        if (lstrcmpA(name, query->className) != 0) return TRUE;
    }
    if (query->caption != nullptr) {
        GetWindowTextA(window, name, sizeof name);
        if (lstrcmpA(name, query->caption) != 0) return TRUE;
    }
    query->found = window;
    return FALSE;
}
}  // namespace

HWND waitWindow(DWORD processId, const char* className, const char* caption, DWORD timeoutMs) {
    timeoutMs = patience(timeoutMs);
    const DWORD start = GetTickCount();
    // Polls every 50 ms over top-level windows; the time-out is scaled by patience.
    do {
        WindowQuery query{processId, className, caption, nullptr};
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&query));
        if (query.found != nullptr) return query.found;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

HWND waitMessageBox(DWORD processId, DWORD timeoutMs) {
    // "#32770" is the system dialog class, so any visible dialog of the process matches, not only
    // message boxes.
    return waitWindow(processId, "#32770", nullptr, timeoutMs);
}

std::string windowText(HWND window) {
    char text[4096];
    int length = GetWindowTextA(window, text, sizeof text);
    // A zero or failed length gives an empty string.
    return std::string(text, length > 0 ? length : 0);
}

std::string messageBoxText(HWND box) {
    // Empty when the box has no control with that ID.
    HWND label = GetDlgItem(box, 0xFFFF);
    return label != nullptr ? windowText(label) : std::string();
}

namespace {

// How far the server's view of a process's memory is moved: reading address
// A through the server gives the bytes the process has at A + shift. Found
// by reading a block of numbered words of this process through the server.
std::ptrdiff_t memoryShift() {
    // 16 pages give 16384 words, each holding its index + 1. The middle word (index 8192) holds
    // 8193. If the read returns 8195, the shift is (8194 − 8192) × 4 = 8 bytes. Reading 8193 gives
    // 0.
    static const std::ptrdiff_t shift = [] {
        constexpr SIZE_T kPages = 16;
        constexpr SIZE_T kPage = 4096;
        auto* words = static_cast<DWORD*>(
            VirtualAlloc(nullptr, kPages * kPage, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (words == nullptr) return std::ptrdiff_t{0};
        const SIZE_T count = kPages * kPage / sizeof(DWORD);
        for (SIZE_T i = 0; i < count; ++i) words[i] = static_cast<DWORD>(i + 1);
        const SIZE_T middle = count / 2;
        DWORD seen = 0;
        std::ptrdiff_t found = 0;
        if (ReadProcessMemory(GetCurrentProcess(), words + middle, &seen, sizeof seen, nullptr) &&
            seen >= 1 && seen <= count) {
            found = (static_cast<std::ptrdiff_t>(seen - 1) - static_cast<std::ptrdiff_t>(middle)) *
                    static_cast<std::ptrdiff_t>(sizeof(DWORD));
        }
        VirtualFree(words, 0, MEM_RELEASE);
        if (found != 0) std::printf("memory of processes seen %td bytes moved\n", found);
        return found;
    }();
    return shift;
}

}  // namespace

bool readRemote(HANDLE process, const void* address, void* data, SIZE_T size) {
    // The address is moved back by the shift, so the bytes returned are those the process really
    // holds at `address`.
    const auto* at = static_cast<const BYTE*>(address) - memoryShift();
    return ReadProcessMemory(process, at, data, size, nullptr) != FALSE;
}

bool writeRemote(HANDLE process, void* address, const void* data, SIZE_T size) {
    auto* at = static_cast<BYTE*>(address) - memoryShift();
    return WriteProcessMemory(process, at, data, size, nullptr) != FALSE;
}

void screenshot(const std::string& name) {
    const char* buildDir = std::getenv("PANSET_BUILD_DIR");
    // Without PANSET_BUILD_DIR no screenshot is taken.
    if (buildDir == nullptr) return;
    // A prefix of another Windows version keeps its screens apart.
    const char* version = std::getenv("PANSET_WINE_VERSION");
    // "pages" in a "winxp" prefix becomes "pages-winxp.png"; without a version, "pages.png".
    const std::string file =
        name + (version != nullptr && *version != '\0' ? std::string("-") + version : "");
    // Where the screen-grabbing tool is missing (the lane's root) no picture is taken.
    std::string command = "/bin/sh -c \"command -v import >/dev/null || exit 0; mkdir -p '" +
                          std::string(buildDir) + "/screenshots' && import -window root '" +
                          std::string(buildDir) + "/screenshots/" + file + ".png'\"";
    // Wine starts host programs given by a Unix path.
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &info)) {
        // Waits up to 20 s for the host command; a slower grab is not waited for any longer.
        WaitForSingleObject(info.hProcess, 20000);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    } else {
        std::printf("screenshot %s: could not start import\n", name.c_str());
    }
}

}  // namespace wtest
