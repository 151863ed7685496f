// What the link benchmarks put around a conversation: a front end that
// answers every question and prints any message (a message means the
// conversation failed), one link for every connection kind, and a timed
// round of a read and a transfer.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include "link/conversations.h"
#include "session/program_state.h"

namespace panset {
namespace linkbench {

class QuietUi : public ConversationUi {
  public:
    void showBusyNotice(const std::string&) override {}
    void destroyBusyNotice() override {}
    void setBusyCursor(bool) override {}
    void showMessage(const std::string& text, int) override {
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
    explicit BenchLinks(PrinterLink& link) : link_(link) {}
    bool openMailbox() override { return true; }
    PrinterLink& link(ConnectionKind) override { return link_; }

  private:
    PrinterLink& link_;
};

inline double elapsedMs(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / frequency.QuadPart;
}

// One read and one transfer, each timed: `read` is the read's result as a
// number (1 when it went through), `written` 1 when the transfer did.
struct TimedRound {
    int read;
    int written;
    double readMs;
    double transferMs;
    bool succeeded() const { return read == 1 && written == 1; }
};

inline TimedRound timeRound(ConversationContext& context) {
    LARGE_INTEGER t0, t1, t2;
    ::QueryPerformanceCounter(&t0);
    const int read = static_cast<int>(readSettings(ReadRequest::Reading, context));
    ::QueryPerformanceCounter(&t1);
    const int written = writeSettings(WriteRequest::Transferring, context) ? 1 : 0;
    ::QueryPerformanceCounter(&t2);
    return {read, written, elapsedMs(t0, t1), elapsedMs(t1, t2)};
}

}  // namespace linkbench
}  // namespace panset
