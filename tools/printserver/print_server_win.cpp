/*
 * Runs a test print server on one loopback address, with a listening thread for each wanted port
 * and a joined thread for each accepted session. start() builds the optional printer simulator,
 * binds the ports and starts listenLoop threads. Each accepted connection becomes a Session that
 * runs serveData or serveService. The simulator, the Record counters and the session list are
 * shared between threads under lock_. stop() sets stopping_, which every loop checks through
 * running() within one kPollMs poll, then joins the listeners and the sessions.
 */
#include "tools/printserver/print_server.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "settings/profile.h"
#include "tools/simulator/log_text.h"
#include "tools/simulator/printer_simulator.h"

namespace panset {
std::vector<const ModelProfile*> allProfiles();
}

namespace printserver {

namespace {

constexpr std::uint16_t kDataPort = 9100;
constexpr std::uint16_t kServicePort = 9200;
constexpr std::uint16_t kProbePort = 80;
constexpr int kRequestLength = 16;
constexpr std::uint32_t kPollMs = 50;

enum Kind { kData, kService, kProbe };

// Waits until the socket is readable, the server stops or the wait passes.
bool readable(SOCKET s, std::uint32_t waitMs) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // The wait is given as microseconds only: 50 ms becomes {0, 50000}. A time-out and a select
    // error both give false.
    timeval wait{0, static_cast<long>(waitMs) * 1000};
    return select(0, &set, nullptr, nullptr, &wait) > 0;
}

bool sendAll(SOCKET s, const char* data, std::size_t length) {
    while (length > 0) {
        // Sends at most 64 KiB per call so the int length of send cannot overflow: 100000 bytes go
        // as 65536, then 34464.
        const int chunk = length > 65536 ? 65536 : static_cast<int>(length);
        const int sent = send(s, data, chunk, 0);
        // A zero or failed send ends the whole transfer with false, and the bytes already sent
        // stay sent.
        if (sent <= 0) return false;
        data += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return true;
}

std::string deviceId(int length) {
    std::string reply = "MFG:Korvent;CMD:DPL24C+,XL24E,ESC/P2;MDL:TR5100Ace;CLS:PRINTER;";
    while (static_cast<int>(reply.size()) < length) reply += reply;
    reply.resize(static_cast<std::size_t>(length));
    return reply;
}

}  // namespace

bool parseDataMode(const std::string& text, Options& options) {
    const struct {
        const char* name;
        DataMode mode;
    } plain[] = {{"echo", DataMode::Echo},
                 {"sink", DataMode::Sink},
                 {"hangup", DataMode::Hangup},
                 {"stall", DataMode::Stall}};
    for (const auto& entry : plain) {
        if (text == entry.name) {
            options.data = entry.mode;
            return true;
        }
    }
    // rfind at position 0 is a prefix test. A count that is not a number gives 0 bytes.
    if (text.rfind("source:", 0) == 0) {
        options.data = DataMode::Source;
        options.sourceBytes = std::strtoull(text.c_str() + 7, nullptr, 10);
        return true;
    }
    if (text.rfind("printer:", 0) == 0) {
        const std::string stem = text.substr(8);
        // Either spelling of the stem matches. An unknown stem returns false and leaves
        // options.data unchanged.
        for (const panset::ModelProfile* profile : panset::allProfiles()) {
            if (profile->programStemLower == stem || profile->programStem == stem) {
                options.data = DataMode::Printer;
                options.printer = profile;
                return true;
            }
        }
    }
    return false;
}

Server::Server(Options options) : options_(std::move(options)) {}

Server::~Server() { stop(); }

bool Server::running() const {
    // Unsigned subtraction keeps the elapsed time right across the 32-bit tick wrap.
    return !stopping_.load() && static_cast<DWORD>(GetTickCount() - started_) < options_.lifetimeMs;
}

bool Server::start() {
    started_ = GetTickCount();
    if (options_.data == DataMode::Printer && options_.printer != nullptr) {
        panset::SimulatorOptions simulator;
        if (options_.lcdPanel) simulator.panel = panset::PanelType::Lcd;
        if (!options_.firmwareCode.empty()) simulator.firmwareCode = options_.firmwareCode;
        simulator.noAnswer = options_.noAnswer;
        printer_ = std::make_unique<panset::PrinterSimulator>(*options_.printer, simulator);
        if (!options_.nvramFile.empty()) {
            std::ifstream in(options_.nvramFile, std::ios::binary);
            std::stringstream dump;
            dump << in.rdbuf();
            if (!dump.str().empty() && !printer_->loadNvram(dump.str())) {
                error_ = options_.nvramFile + " holds no NVRAM of the printer";
                return false;
            }
            // No listening thread exists yet. This ends a first conversation and writes the NVRAM
            // file at once, even when the file was missing or empty.
            printerConnectionEnded();
        }
        // The temporary stream empties the log, so each server run starts a new log.
        if (!options_.logFile.empty()) std::ofstream(options_.logFile, std::ios::trunc);
    }
    const struct {
        bool wanted;
        std::uint16_t port;
        int kind;
    } ports[] = {{options_.serveData, kDataPort, kData},
                 {options_.serveStatus, kServicePort, kService},
                 {options_.serveProbe, kProbePort, kProbe}};
    for (const auto& port : ports) {
        if (!port.wanted) continue;
        SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        const BOOL reuse = TRUE;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse),
                   sizeof reuse);
        // Set on the listener before listen so the sockets it accepts take the same receive
        // buffer.
        if (port.kind == kData && options_.receiveBuffer > 0) {
            setsockopt(listener, SOL_SOCKET, SO_RCVBUF,
                       reinterpret_cast<const char*>(&options_.receiveBuffer),
                       sizeof options_.receiveBuffer);
        }
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port.port);
        local.sin_addr.s_addr = inet_addr(options_.address.c_str());
        if (bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            listen(listener, SOMAXCONN) != 0) {
            error_ = "cannot listen on " + options_.address + ":" + std::to_string(port.port) +
                     " (error " + std::to_string(WSAGetLastError()) + ")";
            closesocket(listener);
            // Joins the listening threads already started for earlier ports and closes their
            // listeners, so a failed start leaves nothing running.
            stop();
            return false;
        }
        listeners_.push_back(listener);
        threads_.emplace_back(&Server::listenLoop, this, listener, port.kind);
    }
    return true;
}

void Server::stop() {
    // Set first, so every listening loop leaves within one poll and the joins below return.
    stopping_.store(true);
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
    threads_.clear();
    for (SOCKET listener : listeners_) closesocket(listener);
    listeners_.clear();
    // Sessions see the stop within one poll; no new one starts now.
    std::vector<Session> sessions;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The sessions are taken out under the lock but joined outside it, because each data
        // session takes lock_ as it ends. Joining while holding the lock would deadlock.
        sessions.swap(sessions_);
    }
    for (Session& session : sessions) session.thread.join();
}

// Under lock_ (from the listening thread).
void Server::startSession(void (Server::*serve)(SOCKET), SOCKET client) {
    // Sessions that have ended are joined here, so a long-lived server
    // keeps no more threads than it has connections.
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        // The flag is set only after the serve function has returned, so this join does not block.
        if (it->ended->load()) {
            it->thread.join();
            it = sessions_.erase(it);
        } else {
            ++it;
        }
    }
    // The flag is shared by the thread's lambda and the Session, so it lives as long as either of
    // them.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    sessions_.push_back(Session{std::thread([this, serve, client, ended] {
                                    (this->*serve)(client);
                                    ended->store(true);
                                }),
                                ended});
}

void Server::wait() {
    while (running()) Sleep(kPollMs);
}

Record Server::record() {
    std::lock_guard<std::mutex> guard(lock_);
    return record_;
}

bool Server::waitDataConnectionsEnded(int count, std::uint32_t timeoutMs) {
    const DWORD start = GetTickCount();
    // Polls every 10 ms. `count` is a total over the server's life, not a count since the call.
    while (static_cast<DWORD>(GetTickCount() - start) < timeoutMs) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (record_.dataConnectionsEnded >= count) return true;
        }
        Sleep(10);
    }
    return false;
}

void Server::listenLoop(SOCKET listener, int kind) {
    while (running()) {
        if (!readable(listener, kPollMs)) continue;
        SOCKET client = accept(listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        // The lock covers both the counter and startSession, which needs it for sessions_.
        std::lock_guard<std::mutex> guard(lock_);
        if (kind == kData) {
            ++record_.dataConnections;
            startSession(&Server::serveData, client);
        } else if (kind == kService) {
            ++record_.serviceConnections;
            startSession(&Server::serveService, client);
        } else {
            closesocket(client);  // the probe only needs the connection made
        }
    }
}

// Under lock_: a connection is one conversation of the printer.
void Server::printerConnectionEnded() {
    if (!printer_) return;
    printer_->endConversation();
    if (!options_.nvramFile.empty()) {
        std::ofstream out(options_.nvramFile, std::ios::binary | std::ios::trunc);
        out << printer_->dumpNvram();
    }
}

void Server::logBlock(const char* bytes, int count) {
    if (options_.logFile.empty()) return;
    std::ofstream out(options_.logFile, std::ios::binary | std::ios::app);
    out << panset::escapedBlock(bytes, static_cast<std::size_t>(count)) << "\n";
}

void Server::serveData(SOCKET client) {
    if (options_.data == DataMode::Source) {
        std::vector<char> block(65536, 'S');
        std::uint64_t left = options_.sourceBytes;
        // For example, sourceBytes 100000 goes as 65536 then 34464 bytes of 'S'. A stop or a
        // failed send cuts it short.
        while (left > 0 && running()) {
            const std::size_t chunk =
                left < block.size() ? static_cast<std::size_t>(left) : block.size();
            if (!sendAll(client, block.data(), chunk)) break;
            left -= chunk;
        }
        // The half-close lets the peer read end-of-stream. The loop below then reads until the
        // peer closes.
        shutdown(client, SD_SEND);
    }
    std::vector<char> buffer(65536);
    // Hangup skips the loop and closes at once. Stall waits without ever reading until the server
    // stops.
    while (options_.data != DataMode::Hangup && running()) {
        if (options_.data == DataMode::Stall) {
            Sleep(kPollMs);
            continue;
        }
        if (!readable(client, kPollMs)) continue;
        const int count = recv(client, buffer.data(), static_cast<int>(buffer.size()), 0);
        // Zero means the peer closed its side, and a negative count is a socket error; both end
        // the session.
        if (count <= 0) break;
        panset::Bytes answer;
        {
            std::lock_guard<std::mutex> guard(lock_);
            record_.dataBytes += static_cast<std::uint64_t>(count);
            // Without a simulator (Echo, Sink, Source) only the byte count is kept and answer
            // stays empty. In Printer mode each received block is one send of the host, logged
            // before the simulator sees it.
            if (printer_) {
                logBlock(buffer.data(), count);
                printer_->hostSend(reinterpret_cast<const std::uint8_t*>(buffer.data()),
                                   static_cast<std::size_t>(count));
                if (!printer_->hostReceive(answer)) answer.clear();
            }
        }
        if (options_.data == DataMode::Echo) {
            if (!sendAll(client, buffer.data(), static_cast<std::size_t>(count))) break;
        } else if (!answer.empty()) {
            sendAll(client, reinterpret_cast<const char*>(answer.data()), answer.size());
        }
    }
    shutdown(client, SD_BOTH);
    closesocket(client);
    std::lock_guard<std::mutex> guard(lock_);
    // The NVRAM is written before the ended count rises, so a waitDataConnectionsEnded that
    // returns true finds the file already written.
    printerConnectionEnded();
    ++record_.dataConnectionsEnded;
}

void Server::serveService(SOCKET client) {
    std::string pending;
    char buffer[512];
    while (running()) {
        if (!readable(client, kPollMs)) continue;
        const int count = recv(client, buffer, sizeof buffer, 0);
        if (count <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(count));
        bool quit = false;
        // Requests are fixed 16-byte texts that may arrive split across reads or joined in one
        // read, so bytes wait in `pending` until a whole request is there.
        while (pending.size() >= static_cast<std::size_t>(kRequestLength)) {
            const std::string request = pending.substr(0, kRequestLength);
            pending.erase(0, kRequestLength);
            {
                std::lock_guard<std::mutex> guard(lock_);
                // Every request is recorded, known or not, before any reply is chosen.
                record_.serviceRequests.push_back(request);
            }
            // A silent server also ignores QUIT, so the session then lasts until the peer closes
            // or the server stops.
            if (options_.statusReplyBytes < 0) continue;
            if (request == "GET_DEVICE_ID  \n") {
                const std::string reply = deviceId(options_.statusReplyBytes);
                sendAll(client, reply.data(), reply.size());
            } else if (request == "SOFT_RESET     \n") {
                sendAll(client, "OK\n", 3);
            } else if (request == "QUIT           \n") {
                quit = true;
            }
        }
        // All whole requests already read are handled before a QUIT ends the session.
        if (quit) break;
    }
    shutdown(client, SD_BOTH);
    closesocket(client);
}

}  // namespace printserver
