// printserver.exe: a print server stand-in on a loopback address.
//   printserver <address> [--data echo|sink|hangup|stall|source:<bytes>|printer:<stem>]
//               [--status-reply <bytes>|silent] [--no-status] [--no-data] [--probe]
//               [--lifetime <seconds>] [--receive-buffer <bytes>]
//               [--stop-event <name>] [--parent <process id>]
//               [--lcd] [--firmware <code>] [--no-answer] [--nvram <file>] [--log <file>]
// The printer options go with --data printer:<stem>: its panel, firmware
// code and the no-answer fault; the file its NVRAM is kept in between runs
// and connections, and the file every block the host sent is appended to.
// It serves until its lifetime (60 s unless told) has passed, the named
// event is set or the parent process has ended, then prints what it saw and
// ends. A test that starts it follows it through its output: "serving on
// <address>" once it listens, then a line each time a data connection has
// ended.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/printserver/print_server.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: printserver <address> [--data <mode>] [--status-reply <bytes>|silent]"
                     " [--no-status] [--no-data] [--probe] [--lifetime <seconds>]"
                     " [--receive-buffer <bytes>] [--stop-event <name>] [--parent <id>]\n");
        return 2;
    }
    printserver::Options options;
    options.address = argv[1];
    std::string stopEventName;
    DWORD parentId = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--data" && hasValue) {
            if (!printserver::parseDataMode(argv[++i], options)) {
                std::fprintf(stderr, "unknown data mode %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--status-reply" && hasValue) {
            const std::string value = argv[++i];
            options.statusReplyBytes = value == "silent" ? -1 : std::atoi(value.c_str());
        } else if (arg == "--lifetime" && hasValue) {
            options.lifetimeMs = static_cast<std::uint32_t>(std::atoi(argv[++i])) * 1000u;
        } else if (arg == "--receive-buffer" && hasValue) {
            options.receiveBuffer = std::atoi(argv[++i]);
        } else if (arg == "--stop-event" && hasValue) {
            stopEventName = argv[++i];
        } else if (arg == "--parent" && hasValue) {
            parentId = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--lcd") {
            options.lcdPanel = true;
        } else if (arg == "--firmware" && hasValue) {
            options.firmwareCode = argv[++i];
        } else if (arg == "--no-answer") {
            options.noAnswer = true;
        } else if (arg == "--nvram" && hasValue) {
            options.nvramFile = argv[++i];
        } else if (arg == "--log" && hasValue) {
            options.logFile = argv[++i];
        } else if (arg == "--no-status") {
            options.serveStatus = false;
        } else if (arg == "--no-data") {
            options.serveData = false;
        } else if (arg == "--probe") {
            options.serveProbe = true;
        } else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    // Made before the server listens, so a test that sees it listen can
    // always stop it.
    HANDLE stopEvent =
        stopEventName.empty() ? nullptr : CreateEventA(nullptr, TRUE, FALSE, stopEventName.c_str());
    // A test that crashed must not leave its servers holding their
    // addresses for the next run.
    HANDLE parent = parentId == 0 ? nullptr : OpenProcess(SYNCHRONIZE, FALSE, parentId);
    if ((!stopEventName.empty() && stopEvent == nullptr) || (parentId != 0 && parent == nullptr)) {
        std::fprintf(stderr, "cannot watch the stop event or the parent process\n");
        return 1;
    }
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 1;
    const DWORD started = GetTickCount();
    printserver::Server server(options);
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", server.lastError().c_str());
        WSACleanup();
        return 1;
    }
    std::printf("serving on %s\n", options.address.c_str());
    std::fflush(stdout);
    constexpr DWORD kWatchMs = 20;
    int endedReported = 0;
    while (GetTickCount() - started < options.lifetimeMs) {
        HANDLE watched[2];
        DWORD count = 0;
        if (stopEvent != nullptr) watched[count++] = stopEvent;
        if (parent != nullptr) watched[count++] = parent;
        if (count == 0) {
            Sleep(kWatchMs);
        } else if (WaitForMultipleObjects(count, watched, FALSE, kWatchMs) != WAIT_TIMEOUT) {
            break;
        }
        const printserver::Record now = server.record();
        if (now.dataConnectionsEnded != endedReported) {
            endedReported = now.dataConnectionsEnded;
            std::printf("data connections ended %d, data bytes %llu\n", endedReported,
                        static_cast<unsigned long long>(now.dataBytes));
            std::fflush(stdout);
        }
    }
    server.stop();
    const printserver::Record record = server.record();
    std::printf("data connections %d, data bytes %llu, service connections %d\n",
                record.dataConnections, static_cast<unsigned long long>(record.dataBytes),
                record.serviceConnections);
    for (const std::string& request : record.serviceRequests) {
        std::printf("request %.*s\n", static_cast<int>(request.size()) - 1, request.c_str());
    }
    WSACleanup();
    if (stopEvent != nullptr) CloseHandle(stopEvent);
    if (parent != nullptr) CloseHandle(parent);
    return 0;
}
