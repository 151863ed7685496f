#include "tools/simprinters/tcp_print_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace panset {

TcpPrintServer::TcpPrintServer(const ModelProfile& profile, SimulatorOptions simulator,
                               TcpServerOptions options, ConnectionGauge* gauge)
    : printer_(profile, std::move(simulator)), options_(std::move(options)), gauge_(gauge) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return;
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
    if (inet_pton(AF_INET, options_.address.c_str(), &address.sin_addr) != 1 ||
        bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(s, 4) != 0) {
        close(s);
        return;
    }
    listener_ = s;
    thread_ = std::thread([this] { serve(); });
}

TcpPrintServer::~TcpPrintServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

void TcpPrintServer::serve() {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.lifetimeMs);
    while (!stop_ && std::chrono::steady_clock::now() < end) {
        pollfd fd{listener_, POLLIN, 0};
        if (poll(&fd, 1, 50) <= 0) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        ++connections_;
        if (gauge_ != nullptr) {
            const int now = ++gauge_->open;
            int most = gauge_->most.load();
            while (now > most && !gauge_->most.compare_exchange_weak(most, now)) {
            }
        }
        serveConnection(connection);
        if (gauge_ != nullptr) --gauge_->open;
        close(connection);
    }
}

namespace {

bool sendAll(int connection, const std::uint8_t* bytes, std::size_t count) {
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t m = send(connection, bytes + sent, count - sent, MSG_NOSIGNAL);
        if (m <= 0) return false;
        sent += static_cast<std::size_t>(m);
    }
    return true;
}

}  // namespace

void TcpPrintServer::pause(int connection, int ms) {
    // What the host sends meanwhile still reaches the printer.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        pollfd fd{connection, POLLIN, 0};
        if (poll(&fd, 1, 10) <= 0) continue;
        std::uint8_t buffer[512];
        const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
        if (n <= 0) return;
        std::lock_guard<std::mutex> hold(lock_);
        conversations_.back().append(reinterpret_cast<const char*>(buffer),
                                     static_cast<std::size_t>(n));
        printer_.hostSend(buffer, static_cast<std::size_t>(n));
    }
}

bool TcpPrintServer::deliver(int connection, const Bytes& answer) {
    if (answer.empty()) return true;
    const bool faulty = answers_++ >= options_.faultFromAnswer;
    const std::size_t half = answer.size() / 2;
    switch (faulty ? options_.fault : AnswerFault::None) {
        case AnswerFault::None:
            return sendAll(connection, answer.data(), answer.size());
        case AnswerFault::Split:
            sendAll(connection, answer.data(), half);
            pause(connection, options_.delayMs);
            return sendAll(connection, answer.data() + half, answer.size() - half);
        case AnswerFault::Drip: {
            const std::size_t piece = answer.size() / 8 + 1;
            for (std::size_t at = 0; at < answer.size(); at += piece) {
                if (at > 0) pause(connection, options_.delayMs);
                sendAll(connection, answer.data() + at, std::min(piece, answer.size() - at));
            }
            return true;
        }
        case AnswerFault::CloseMidway:
            sendAll(connection, answer.data(), half);
            return false;
        case AnswerFault::ResetMidway: {
            sendAll(connection, answer.data(), half);
            pause(connection, 50);
            const linger reset{1, 0};
            setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
            return false;
        }
        case AnswerFault::Garbage: {
            Bytes junk(answer.size());
            for (std::size_t i = 0; i < junk.size(); ++i) {
                junk[i] = static_cast<std::uint8_t>('A' + i % 23);
            }
            return sendAll(connection, junk.data(), junk.size());
        }
    }
    return true;
}

void TcpPrintServer::serveConnection(int connection) {
    std::uint8_t buffer[4096];
    {
        std::lock_guard<std::mutex> hold(lock_);
        conversations_.emplace_back();
    }
    while (!stop_) {
        pollfd fd{connection, POLLIN, 0};
        if (poll(&fd, 1, 50) <= 0) continue;
        const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        Bytes answer;
        {
            std::lock_guard<std::mutex> hold(lock_);
            conversations_.back().append(reinterpret_cast<const char*>(buffer),
                                         static_cast<std::size_t>(n));
            if (options_.silent) continue;
            printer_.hostSend(buffer, static_cast<std::size_t>(n));
            printer_.hostReceive(answer);
        }
        if (!deliver(connection, answer)) break;
    }
    std::lock_guard<std::mutex> hold(lock_);
    printer_.endConversation();
    if (options_.conversationEnded) options_.conversationEnded(printer_);
}

}  // namespace panset
