#include "tools/simprinters/tcp_print_server.h"

#include "cli/side_by_side.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <climits>

namespace panset {

namespace {

// Milliseconds from now to `end`, for a wait that ends there. A server
// sleeps until its lifetime ends or something happens (stopping it wakes it
// at once): thousands of servers in one process must not wake each other up
// for nothing.
int millisecondsUntil(std::chrono::steady_clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          end - std::chrono::steady_clock::now())
                          .count();
    return left <= 0 ? 0 : left >= INT_MAX ? INT_MAX : static_cast<int>(left);
}

}  // namespace

TcpPrintServer::TcpPrintServer(const ModelProfile& profile, SimulatorOptions simulator,
                               TcpServerOptions options, ConnectionGauge* gauge)
    : options_(std::move(options)),
      channel_(profile, std::move(simulator), options_.answers()),
      gauge_(gauge) {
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
    if (options_.ownThread) thread_ = std::thread([this] { serve(); });
}

TcpPrintServer::~TcpPrintServer() {
    stop();
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

void TcpPrintServer::stop() {
    stop_ = true;
    // Wakes the server's wait at once, whether for a connection or for the
    // host's next bytes.
    std::lock_guard<std::mutex> hold(wakeLock_);
    if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);
    if (connection_ >= 0) shutdown(connection_, SHUT_RDWR);
}

void TcpPrintServer::serve() {
    if (listener_ < 0) return;
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.lifetimeMs);
    while (!stop_ && std::chrono::steady_clock::now() < end) {
        // (A wait that lets the other servers of a thread run, when the
        // owner runs them side by side.)
        if (!cli::side_by_side::waitFor(listener_, false, millisecondsUntil(end))) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        {
            std::lock_guard<std::mutex> hold(wakeLock_);
            if (stop_) {
                close(connection);
                break;
            }
            connection_ = connection;
        }
        ++connections_;
        if (gauge_ != nullptr) {
            const int now = ++gauge_->open;
            int most = gauge_->most.load();
            while (now > most && !gauge_->most.compare_exchange_weak(most, now)) {
            }
        }
        serveConnection(connection);
        if (gauge_ != nullptr) --gauge_->open;
        std::lock_guard<std::mutex> hold(wakeLock_);
        connection_ = -1;
        close(connection);
    }
}

void TcpPrintServer::serveConnection(int connection) {
    std::uint8_t buffer[4096];
    channel_.beginConversation();
    while (!stop_) {
        // Until the host's next bytes, or until stopping ends the connection.
        if (!cli::side_by_side::waitFor(connection, false, INT_MAX)) continue;
        const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        if (!channel_.hostSent(connection, buffer, static_cast<std::size_t>(n))) break;
    }
    channel_.endConversation();
    if (options_.conversationEnded) {
        channel_.withPrinter([this](PrinterSimulator& printer) {
            options_.conversationEnded(printer);
            return 0;
        });
    }
}

}  // namespace panset
