// A read and a transfer through the real LAN path (the library loaded by
// file name for each conversation, its data channel over TCP, the fixed
// pauses of every send) against the print server stand-in with the printer
// simulator behind it, timed against the floor of their fixed pauses: 10.2 s
// for a read (8.2 s in PANSET, whose query ends with EXIT), 8 s for a
// transfer. PANSETA2 and PANSETB2 go through
// nplink.dll, the older programs through the lxlink32.dll stand-in. The
// pages and the busy notice are left out: they are not on the path a
// conversation waits on.
//   link_lan_bench [ROUNDS] [PROGRAM...]   (default: 3 rounds of PANSETA2 and PANSET)
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/link/bench_conversation_win.h"
#include "link/conversations.h"
#include "link/lan_library_win.h"
#include "link/lan_link.h"
#include "link/mailbox_win.h"
#include "session/program_state.h"
#include "tools/printserver/print_server.h"

using namespace panset;
using namespace panset::linkbench;

namespace {

// Returns false when a conversation failed.
bool bench(const ModelProfile& profile, const std::string& address, int rounds) {
    printserver::Options options;
    options.address = address;
    options.serveStatus = false;
    options.lifetimeMs = 3600000;
    if (!printserver::parseDataMode("printer:" + profile.programStem, options)) return false;
    printserver::Server server(options);
    if (!server.start()) {
        std::printf("print server: %s\n", server.lastError().c_str());
        return false;
    }

    ProgramState state;
    initProgramState(state, profile);
    state.printer.portState = PortState::NetworkPort;
    state.printer.modelCode = profile.modelAnswers[0].modelCode;
    state.printer.portName = profile.lan.addressRule == LanAddressRule::AfterUnderscore
                                 ? "IP_" + address
                                 : address + ":lp";
    PanelType panel = PanelType::Led;
    SystemClock clock;
    QuietUi ui;
    LoadedLanLibrary library(profile, ::GetModuleHandleA(nullptr));
    LanLink link(profile, state.printer, library, clock, ui);
    BenchLinks links(link);
    ConversationContext context{state, panel, links, clock, ui};

    // Three sends (StartToken, query, "EXIT   \r"), the 2000 ms and 1000 ms
    // waits and the 1200 ms end pause: 10.2 s; PANSET ends its query with
    // EXIT, so one send less: 8.2 s.
    const double readFloor = queriesEndWithExit(profile) ? 8200 : 10200;
    const double transferFloor = 8000;  // three sends of 2000 ms each, then 2000 ms
    double readTotal = 0, transferTotal = 0;
    for (int round = 0; round < rounds; ++round) {
        const TimedRound timed = timeRound(context);
        if (!timed.succeeded()) {
            std::printf("%s round %d failed: read %d, transfer %d\n", profile.programStem.c_str(),
                        round, timed.read, timed.written);
            return false;
        }
        readTotal += timed.readMs;
        transferTotal += timed.transferMs;
    }
    server.stop();
    const double readMean = readTotal / rounds;
    const double transferMean = transferTotal / rounds;
    std::printf("%-8s LAN read:     %8.1f ms (floor %6.0f ms), overhead %.2f %%\n",
                profile.programStem.c_str(), readMean, readFloor,
                100.0 * (readMean - readFloor) / readFloor);
    std::printf("%-8s LAN transfer: %8.1f ms (floor %6.0f ms), overhead %.2f %%\n",
                profile.programStem.c_str(), transferMean, transferFloor,
                100.0 * (transferMean - transferFloor) / transferFloor);
    return ui.messages == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    std::vector<std::string> stems;
    for (int i = 2; i < argc; ++i) stems.push_back(argv[i]);
    if (stems.empty()) stems = {"PANSETA2", "PANSET"};
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    int failed = 0;
    int next = 81;
    for (const std::string& stem : stems) {
        const ModelProfile* profile = nullptr;
        for (const ModelProfile* candidate : allProfiles()) {
            if (candidate->programStem == stem) profile = candidate;
        }
        if (profile == nullptr || rounds < 1) return 2;
        if (!bench(*profile, "127.0.0." + std::to_string(next++), rounds)) ++failed;
    }
    ::WSACleanup();
    return failed;
}
