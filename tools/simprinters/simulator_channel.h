// The printer simulator served over one descriptor: a connection of the
// print server stand-in, or the master side of a pseudo-terminal standing
// in for a printer's device file. The host's bytes go to the simulator and
// are recorded conversation by conversation; the printer's answers go back
// as the answer options say (whole, late, in pieces, cut, or not at all).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tools/simulator/printer_simulator.h"

namespace panset {

// How the printer's answers (to the queries of a read) are delivered.
enum class AnswerFault {
    None,
    Split,        // in two halves, the second `delayMs` later
    Drip,         // in eight pieces, `delayMs` apart
    CloseMidway,  // the first half, then the connection is closed
    ResetMidway,  // the first half, then the connection is reset
    Garbage,      // as many bytes that are no answer
};

struct AnswerOptions {
    bool silent = false;  // the bytes are taken and never answered
    AnswerFault fault = AnswerFault::None;
    int delayMs = 0;
    int faultFromAnswer = 0;  // answers before this one are whole
};

class SimulatorChannel {
  public:
    SimulatorChannel(const ModelProfile& profile, SimulatorOptions simulator,
                     AnswerOptions answers);

    // A conversation begins: its bytes are recorded apart from the others.
    void beginConversation();
    // The host sent `bytes`: they reach the printer and its answer goes
    // back on `fd`. False when the answer ended the conversation (closed
    // or reset midway); the caller closes the connection then.
    bool hostSent(int fd, const std::uint8_t* bytes, std::size_t count);
    // The host closed the conversation.
    void endConversation();

    // The simulator, under the channel's lock.
    template <typename F>
    auto withPrinter(F f) {
        std::lock_guard<std::mutex> hold(lock_);
        return f(printer_);
    }
    // The bytes of each conversation as they arrived, under the lock.
    std::vector<std::string> conversations() {
        std::lock_guard<std::mutex> hold(lock_);
        return conversations_;
    }

  private:
    bool deliver(int fd, const Bytes& answer);
    // Waits `ms`; what the host sends meanwhile still reaches the printer.
    void pause(int fd, int ms);
    void record(const std::uint8_t* bytes, std::size_t count);

    PrinterSimulator printer_;
    AnswerOptions answers_;
    std::mutex lock_;
    std::vector<std::string> conversations_;
    int answered_ = 0;
};

}  // namespace panset
