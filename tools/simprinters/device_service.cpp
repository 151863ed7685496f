/*
 * Serves the device service on one address: the constructor binds and listens, then a thread of
 * its own accepts connections and handles each to its end before taking the next. Each
 * connection's bytes are cut into 16-byte requests, and every identification answer is counted in
 * answered_, which other threads read. The thread ends when the destructor sets stop_ or the
 * lifetime has passed.
 */
#include "tools/simprinters/device_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "settings/profile.h"

namespace panset {

namespace {

constexpr std::size_t kRequestLength = 16;
// A client that sends nothing more is let go after this long.
constexpr int kIdleMs = 10000;

// Sends until all is written, or until send fails or returns zero, after which the rest is
// dropped; MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE.
void sendAll(int connection, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string deviceIdentification(const ModelProfile& profile) {
    std::string model = profile.driverNames.front().name;
    // Drops everything up to and including the first space; with no space, find gives npos, npos +
    // 1 wraps to 0, and nothing is erased.
    model.erase(0, model.find(' ') + 1);
    return "MFG:Korvent;CMD:DPL24C+,XL24E,ESC/P2;MDL:" + model + ";CLS:PRINTER;";
}

DeviceService::DeviceService(std::string address, std::string identification, int lifetimeMs,
                             int port)
    : identification_(std::move(identification)) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return;
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &bound.sin_addr) != 1 ||
        bind(s, reinterpret_cast<sockaddr*>(&bound), sizeof(bound)) != 0 || listen(s, 4) != 0) {
        close(s);
        return;
    }
    // Set only on success, so after any failure listener_ stays -1, listening() is false and no
    // thread runs.
    listener_ = s;
    thread_ = std::thread([this, lifetimeMs] { serve(lifetimeMs); });
}

DeviceService::~DeviceService() {
    // The thread is joined before the listener is closed, so serve never polls a closed
    // descriptor; it sees stop_ within one 50 ms poll.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

void DeviceService::serve(int lifetimeMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetimeMs);
    while (!stop_ && std::chrono::steady_clock::now() < end) {
        pollfd fd{listener_, POLLIN, 0};
        if (poll(&fd, 1, 50) <= 0) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        serveConnection(connection);
        close(connection);
    }
}

void DeviceService::serveConnection(int connection) {
    std::string pending;
    auto idleEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kIdleMs);
    while (!stop_ && std::chrono::steady_clock::now() < idleEnd) {
        pollfd fd{connection, POLLIN, 0};
        if (poll(&fd, 1, 50) <= 0) continue;
        char buffer[256];
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        // Only received bytes restart the idle timer.
        idleEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kIdleMs);
        pending.append(buffer, static_cast<std::size_t>(n));
        // A request split across reads waits in pending until all 16 bytes have come; one matching
        // none of the three is dropped without an answer.
        while (pending.size() >= kRequestLength) {
            const std::string request = pending.substr(0, kRequestLength);
            pending.erase(0, kRequestLength);
            if (request == "GET_DEVICE_ID  \n") {
                sendAll(connection, identification_);
                ++answered_;
            } else if (request == "SOFT_RESET     \n") {
                sendAll(connection, "OK\n");
            } else if (request == "QUIT           \n") {
                return;
            }
        }
    }
}

}  // namespace panset
