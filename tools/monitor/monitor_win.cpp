// The port monitor stand-in: serves the remote-panel mailbox of one build
// with the printer simulator behind it, as the maker's monitor does for a
// printer on a local port. It may start before or after the program.
//
//   pxmonitor <PROGRAM> [options]
//     --global            use the Global\ names (--local: without them)
//     --lcd               the printer has an LCD panel
//     --firmware CODE     version answer (default 01A)
//     --model TEXT        model answer (default the program's first)
//     --no-answer --wrong-model --stall
//     --refuse INDEX      answer this value index with a text of no list
//     --cut BYTES         cut answers to this many bytes
//     --lose-after N      the connection is lost after N sends
//     --nvram FILE        write the NVRAM to FILE after every conversation,
//                         and start from it when it exists
//     --log FILE          append every block the program sent, one per line
//     --seconds N         stop after N seconds (default: run until killed)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "link/mailbox.h"
#include "settings/profile.h"
#include "tools/simulator/log_text.h"
#include "tools/simulator/mailbox_server.h"

using namespace panset;

namespace {

const ModelProfile* profileByStem(const std::string& stem) {
    for (const ModelProfile* profile : allProfiles()) {
        if (_stricmp(profile->programStem.c_str(), stem.c_str()) == 0) return profile;
    }
    return nullptr;
}

bool copyUnderMutex(HANDLE mutex, void* destination, const void* source, std::size_t count) {
    const DWORD wait = ::WaitForSingleObject(mutex, 1000);
    if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) return false;
    std::memcpy(destination, source, count);
    ::ReleaseMutex(mutex);
    return true;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pxmonitor PROGRAM [options]\n");
        return 2;
    }
    const ModelProfile* profile = profileByStem(argv[1]);
    if (profile == nullptr) {
        std::fprintf(stderr, "unknown program %s\n", argv[1]);
        return 2;
    }
    bool global = false;
    std::string nvramFile, logFile;
    long seconds = 0;
    SimulatorOptions options;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--global") {
            global = true;
        } else if (arg == "--local") {
            global = false;
        } else if (arg == "--lcd") {
            options.panel = PanelType::Lcd;
        } else if (arg == "--no-answer") {
            options.noAnswer = true;
        } else if (arg == "--wrong-model") {
            options.wrongModel = true;
        } else if (arg == "--stall") {
            options.stall = true;
        } else if (arg == "--firmware" && hasValue) {
            options.firmwareCode = argv[++i];
        } else if (arg == "--model" && hasValue) {
            options.modelAnswer = argv[++i];
        } else if (arg == "--refuse" && hasValue) {
            options.refusedItem = std::atoi(argv[++i]);
        } else if (arg == "--cut" && hasValue) {
            options.cutAnswer = static_cast<std::size_t>(std::atol(argv[++i]));
        } else if (arg == "--lose-after" && hasValue) {
            options.loseAfterSends = std::atoi(argv[++i]);
        } else if (arg == "--nvram" && hasValue) {
            nvramFile = argv[++i];
        } else if (arg == "--log" && hasValue) {
            logFile = argv[++i];
        } else if (arg == "--seconds" && hasValue) {
            seconds = std::atol(argv[++i]);
        } else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }

    PrinterSimulator printer(*profile, options);
    if (!nvramFile.empty()) {
        const std::string dump = readFile(nvramFile);
        if (!dump.empty() && !printer.loadNvram(dump)) {
            std::fprintf(stderr, "%s holds no NVRAM of %s\n", nvramFile.c_str(), argv[1]);
            return 2;
        }
    }
    MailboxServer server(printer);

    const std::string mapName = mailboxMapName(*profile, global);
    const std::string mutexName = mapMutexName(*profile, global);
    HANDLE mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          static_cast<DWORD>(kMailboxSize), mapName.c_str());
    if (mapping == nullptr) {
        std::fprintf(stderr, "cannot create %s (%lu)\n", mapName.c_str(), ::GetLastError());
        return 1;
    }
    void* view = ::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kMailboxSize);
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, mutexName.c_str());
    if (view == nullptr || mutex == nullptr) {
        std::fprintf(stderr, "cannot map %s\n", mapName.c_str());
        return 1;
    }
    std::printf("serving \"%s\" for %s\n", mapName.c_str(), profile->programStem.c_str());
    std::fflush(stdout);

    // Elapsed time from the 32-bit tick, which wraps every 49.7 days.
    const DWORD start = ::GetTickCount();
    const ULONGLONG limitMs = seconds > 0 ? seconds * 1000ULL : 0;
    std::size_t logged = 0;
    int endsSeen = 0;
    MailboxRecord record;
    while (limitMs == 0 || static_cast<DWORD>(::GetTickCount() - start) < limitMs) {
        if (copyUnderMutex(mutex, record.raw(), view, kMailboxSize) && server.serve(record)) {
            // The reply goes back only if the program has not posted anew.
            ::WaitForSingleObject(mutex, INFINITE);
            MailboxRecord now;
            std::memcpy(now.raw(), view, kMailboxSize);
            if (now.command() == record.command() && now.status() == 0) {
                std::memcpy(view, record.raw(), kMailboxSize);
            }
            ::ReleaseMutex(mutex);
        }
        if (!logFile.empty() && printer.sends.size() > logged) {
            std::ofstream log(logFile, std::ios::app | std::ios::binary);
            for (; logged < printer.sends.size(); ++logged) {
                log << escapedBlock(printer.sends[logged]) << "\n";
            }
        }
        if (printer.ends != endsSeen) {
            endsSeen = printer.ends;
            std::printf(
                "conversation %d ended: %zu sends, saves %d, defaults %d, initials %d, "
                "lists %d, refused lines %zu\n",
                endsSeen, printer.sends.size(), printer.saves, printer.defaults, printer.initials,
                printer.lists, printer.refusedLines.size());
            std::fflush(stdout);
            if (!nvramFile.empty()) {
                std::ofstream out(nvramFile, std::ios::binary | std::ios::trunc);
                out << printer.dumpNvram();
            }
        }
        ::Sleep(1);
    }
    ::UnmapViewOfFile(view);
    ::CloseHandle(mapping);
    ::CloseHandle(mutex);
    return 0;
}
