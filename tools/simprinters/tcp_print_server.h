// A print server for the native tests and the simprinters tool: the
// printer simulator behind a raw TCP port on one loopback address, one
// connection at a time, as a print server's data port serves it. A silent
// server takes the bytes and never answers. The server stops by itself when
// its lifetime has passed.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/simulator/printer_simulator.h"

namespace panset {

// How the server delivers the printer's answers (to the queries of a read).
enum class AnswerFault {
    None,
    Split,        // in two halves, the second `delayMs` later
    Drip,         // in eight pieces, `delayMs` apart
    CloseMidway,  // the first half, then the connection is closed
    ResetMidway,  // the first half, then the connection is reset
    Garbage,      // as many bytes that are no answer
};

struct TcpServerOptions {
    std::string address = "127.0.0.1";
    int port = 9100;
    bool silent = false;
    int lifetimeMs = 300000;
    AnswerFault fault = AnswerFault::None;
    int delayMs = 0;
    int faultFromAnswer = 0;  // answers before this one are whole
    // Called at the end of every connection, under the server's lock, with
    // the printer as the conversation left it.
    std::function<void(const PrinterSimulator&)> conversationEnded;
};

// Connections open at the same time over every server of the process.
struct ConnectionGauge {
    std::atomic<int> open{0};
    std::atomic<int> most{0};
};

class TcpPrintServer {
  public:
    TcpPrintServer(const ModelProfile& profile, SimulatorOptions simulator,
                   TcpServerOptions options, ConnectionGauge* gauge = nullptr);
    ~TcpPrintServer();
    TcpPrintServer(const TcpPrintServer&) = delete;
    TcpPrintServer& operator=(const TcpPrintServer&) = delete;

    // False when the address could not be bound.
    bool listening() const { return listener_ >= 0; }

    // The simulator, under the server's lock.
    template <typename F>
    auto withPrinter(F f) {
        std::lock_guard<std::mutex> hold(lock_);
        return f(printer_);
    }
    int connections() const { return connections_.load(); }
    // The bytes of each connection as they arrived, under the server's lock.
    std::vector<std::string> conversations() {
        std::lock_guard<std::mutex> hold(lock_);
        return conversations_;
    }

  private:
    void serve();
    void serveConnection(int socket);
    // False when the connection ended with the answer.
    bool deliver(int connection, const Bytes& answer);
    void pause(int connection, int ms);

    PrinterSimulator printer_;
    TcpServerOptions options_;
    ConnectionGauge* gauge_;
    std::mutex lock_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::vector<std::string> conversations_;
    int answers_ = 0;
    std::thread thread_;
};

}  // namespace panset
