// A read and a transfer through the real mailbox path (named section and
// mutex, whole-record copies, the 100 ms and 1 ms polls, the wake-up job,
// Sleep) against the port monitor stand-in, timed against the floor of
// their fixed pauses. The pages and the busy notice are left out: they are
// not on the path a conversation waits on.
//   link_mailbox_bench [PROGRAM] [ROUNDS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/link/bench_conversation_win.h"
#include "link/conversations.h"
#include "link/mailbox_link.h"
#include "link/mailbox_win.h"
#include "session/program_state.h"

using namespace panset;
using namespace panset::linkbench;

int main(int argc, char** argv) {
    const std::string stem = argc > 1 ? argv[1] : "PANSETA2";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const ModelProfile* profile = nullptr;
    for (const ModelProfile* candidate : allProfiles()) {
        if (candidate->programStem == stem) profile = candidate;
    }
    if (profile == nullptr) return 2;

    const std::string name = mailboxMapName(*profile, true);
    HANDLE mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          static_cast<DWORD>(kMailboxSize), name.c_str());
    void* view =
        mapping ? ::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kMailboxSize) : nullptr;
    if (view == nullptr) return 1;
    SectionView section(mapMutexName(*profile, true), view);
    SystemClock clock;
    MailboxTransport transport(section, clock, oddStatusRule(*profile));
    transport.initialise();
    MailboxLink link(transport, [] {});
    BenchLinks links(link);
    QuietUi ui;

    ProgramState state;
    initProgramState(state, *profile);
    state.printer.portState = PortState::Ready;
    state.printer.modelCode = profile->modelAnswers[0].modelCode;
    PanelType panel = PanelType::Led;
    ConversationContext context{state, panel, links, clock, ui};

    // Floors: the fixed pauses plus 100 ms per request.
    const double readFloor = 2000 + 1200 + 4 * 100;  // StartToken, query, receive, EXIT
    const double transferFloor = 2000 + 3 * 100;     // StartToken, stream, SAVE/EXIT
    double readTotal = 0, transferTotal = 0;
    for (int round = 0; round < rounds; ++round) {
        const TimedRound timed = timeRound(context);
        if (!timed.succeeded()) {
            std::printf("round %d failed: read %d, transfer %d\n", round, timed.read,
                        timed.written);
            return 1;
        }
        readTotal += timed.readMs;
        transferTotal += timed.transferMs;
    }
    const double readMean = readTotal / rounds;
    const double transferMean = transferTotal / rounds;
    std::printf("%s mailbox read:     %8.1f ms (floor %6.0f ms), overhead %.2f %%\n", stem.c_str(),
                readMean, readFloor, 100.0 * (readMean - readFloor) / readFloor);
    std::printf("%s mailbox transfer: %8.1f ms (floor %6.0f ms), overhead %.2f %%\n", stem.c_str(),
                transferMean, transferFloor,
                100.0 * (transferMean - transferFloor) / transferFloor);
    ::UnmapViewOfFile(view);
    ::CloseHandle(mapping);
    return ui.messages == 0 ? 0 : 1;
}
