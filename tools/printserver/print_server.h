// A print server on one loopback address: the raw data port 9100 (with the
// printer simulator behind it, or a plain behaviour for channel tests), the
// device service on 9200 and, if asked, a listener on port 80. Every server
// stops by itself when its lifetime has passed.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace panset {
class PrinterSimulator;
struct ModelProfile;
}  // namespace panset

namespace printserver {

enum class DataMode {
    Printer,  // the printer simulator answers the panel language
    Echo,     // every byte comes back
    Sink,     // bytes are read and counted, nothing is answered
    Hangup,   // the connection is closed as soon as it is accepted
    Stall,    // nothing is ever read
    Source,   // sourceBytes are sent, then the connection is closed
};

struct Options {
    std::string address = "127.0.0.1";
    bool serveData = true;
    DataMode data = DataMode::Echo;
    std::uint64_t sourceBytes = 0;
    const panset::ModelProfile* printer = nullptr;  // for DataMode::Printer
    // DataMode::Printer: one printer for the server's life, whatever the
    // number of connections. Its panel, firmware and faults; the file its
    // NVRAM is written to after every connection (and read from at start
    // when it exists); the file every block the host sent is appended to,
    // one escaped line per block, as the port monitor stand-in writes it.
    bool lcdPanel = false;
    std::string firmwareCode;  // empty: the simulator's own
    bool noAnswer = false;
    std::string nvramFile;
    std::string logFile;
    bool serveStatus = true;
    int statusReplyBytes = 64;  // reply to the device-ID request; < 0: silent
    bool serveProbe = false;    // listen on port 80
    int receiveBuffer = 0;      // SO_RCVBUF of accepted data sockets (0: system's)
    std::uint32_t lifetimeMs = 60000;
};

// What the server saw, for checks.
struct Record {
    std::uint64_t dataBytes = 0;
    int dataConnections = 0;
    int dataConnectionsEnded = 0;
    int serviceConnections = 0;
    std::vector<std::string> serviceRequests;  // every 16-byte request in order
};

class Server {
  public:
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds the ports and starts serving; false when a port cannot be had
    // (the reason through lastError()).
    bool start();
    void stop();
    // Waits until the lifetime has passed or stop() was called.
    void wait();
    Record record();
    // Waits until `count` data connections have ended (or `timeoutMs`).
    bool waitDataConnectionsEnded(int count, std::uint32_t timeoutMs);
    const std::string& lastError() const { return error_; }

  private:
    void listenLoop(SOCKET listener, int kind);
    void startSession(void (Server::*serve)(SOCKET), SOCKET client);
    void serveData(SOCKET client);
    void serveService(SOCKET client);
    bool running() const;

    void printerConnectionEnded();
    void logBlock(const char* bytes, int count);

    Options options_;
    std::string error_;
    std::unique_ptr<panset::PrinterSimulator> printer_;  // under lock_
    std::vector<SOCKET> listeners_;
    std::vector<std::thread> threads_;
    std::mutex lock_;
    // Every session has a thread that is joined, never left to run on: a
    // thread still ending while the process exits can hang the exit.
    struct Session {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::vector<Session> sessions_;  // under lock_
    Record record_;
    std::atomic<bool> stopping_{false};
    std::uint32_t started_ = 0;  // the 32-bit tick at start; the lifetime counts from it
};

// Parses "echo", "sink", "hangup", "stall", "source:<bytes>", "printer:<stem>".
bool parseDataMode(const std::string& text, Options& options);

// A block as one printable line: "\\r" for a carriage return, "\\xNN" for
// other bytes outside the printable range and for the backslash.
std::string escapedBlock(const char* bytes, std::size_t count);

}  // namespace printserver
