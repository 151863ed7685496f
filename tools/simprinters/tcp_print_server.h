// A print server for the native tests and the simprinters tool: the printer simulator behind a raw
// TCP port on one loopback address, one connection at a time, as a print
// server's data port serves it (each connection one conversation of a
// SimulatorChannel). A silent server takes the bytes and never answers.
// The server stops by itself when its lifetime has passed.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/simprinters/simulator_channel.h"

namespace panset {

// Where the server listens, how long it lives, and its answer options
// (those of AnswerOptions, kept flat so that a test writes them in one
// brace list).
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
    std::function<void(const PrinterSimulator&)> conversationEnded = nullptr;
    // The server serves on a thread of its own; without, its owner calls
    // serve() (simprinters runs thousands of them side by side).
    bool ownThread = true;

    AnswerOptions answers() const { return {silent, fault, delayMs, faultFromAnswer}; }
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

    // Serves until stopped or until the lifetime has passed: what the
    // server's own thread does, for an owner that runs it instead.
    void serve();
    // Ends serve() at once, also in the middle of a conversation.
    void stop();

    // The simulator, under the server's lock.
    template <typename F>
    auto withPrinter(F f) {
        return channel_.withPrinter(f);
    }
    int connections() const { return connections_.load(); }
    // The bytes of each connection as they arrived.
    std::vector<std::string> conversations() { return channel_.conversations(); }

  private:
    void serveConnection(int socket);

    TcpServerOptions options_;
    SimulatorChannel channel_;
    ConnectionGauge* gauge_;
    int listener_ = -1;
    std::mutex wakeLock_;
    int connection_ = -1;  // the connection being served, under wakeLock_
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace panset
