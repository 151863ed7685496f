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

#include "link/conversations.h"
#include "link/mailbox_link.h"
#include "link/mailbox_win.h"
#include "session/program_state.h"

using namespace panset;

namespace {

class QuietUi : public ConversationUi {
  public:
    void showBusyNotice(const std::string&) override {}
    void destroyBusyNotice() override {}
    void setBusyCursor(bool) override {}
    void showMessage(const std::string& text, int, int) override {
        std::printf("message: %s\n", text.c_str());
        ++messages;
    }
    bool confirm(const std::string&) override { return true; }
    QuitAnswer askQuit(const std::string&) override { return QuitAnswer::No; }
    void refreshPage() override {}
    void collectPage() override {}
    void printFinished() override {}
    void trace(const Bytes&) override {}
    int messages = 0;
};

class BenchLinks : public LinkProvider {
  public:
    explicit BenchLinks(PrinterLink& mailbox) : mailbox_(mailbox) {}
    bool openMailbox() override { return true; }
    PrinterLink& link(ConnectionKind) override { return mailbox_; }

  private:
    PrinterLink& mailbox_;
};

}  // namespace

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
        LARGE_INTEGER frequency, t0, t1, t2;
        ::QueryPerformanceFrequency(&frequency);
        ::QueryPerformanceCounter(&t0);
        const int read = static_cast<int>(readSettings(ReadRequest::Reading, context));
        ::QueryPerformanceCounter(&t1);
        const int written = writeSettings(WriteRequest::Transferring, context) ? 1 : 0;
        ::QueryPerformanceCounter(&t2);
        if (read != 1 || written != 1) {
            std::printf("round %d failed: read %d, transfer %d\n", round, read, written);
            return 1;
        }
        readTotal += 1000.0 * (t1.QuadPart - t0.QuadPart) / frequency.QuadPart;
        transferTotal += 1000.0 * (t2.QuadPart - t1.QuadPart) / frequency.QuadPart;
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
