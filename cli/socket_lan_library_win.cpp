// The Winsock side of the command-line program's LAN library.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>

#include "cli/socket_lan_library.h"

namespace panset {
namespace cli {

namespace {

// Waits until the socket is ready for `events` or `ms` have passed.
bool waitFor(SOCKET s, short events, int ms) {
    WSAPOLLFD fd{};
    fd.fd = s;
    fd.events = events;
    // WSAPoll returns 0 on timeout and SOCKET_ERROR on failure, so both count as not ready.
    return WSAPoll(&fd, 1, ms) > 0;
}

}  // namespace

SocketLanLibrary::~SocketLanLibrary() { cleanup(); }

bool SocketLanLibrary::startup() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
    started_ = true;
    return true;
}

bool SocketLanLibrary::cleanup() {
    if (!started_) return true;
    started_ = false;
    // started_ makes extra cleanups return true without calling WSACleanup again.
    return WSACleanup() == 0;
}

std::intptr_t SocketLanLibrary::openPort(const std::string& address) {
    if (address.empty()) return -1;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port_);
    // The port becomes the service text, and AF_INET limits the lookup to IPv4; only the first
    // result is tried.
    if (getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
        return -1;
    }
    SOCKET s = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (s == INVALID_SOCKET) {
        freeaddrinfo(found);
        return -1;
    }
    bool connected = false;
    u_long on = 1;
    // When non-blocking mode cannot be set, connected stays false and the socket is closed below.
    if (ioctlsocket(s, FIONBIO, &on) == 0) {
        const int rc = connect(s, found->ai_addr, static_cast<int>(found->ai_addrlen));
        if (rc == 0) {
            connected = true;
        } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
            fd_set writable, failed;
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            FD_SET(s, &writable);
            FD_SET(s, &failed);
            // connectMs split into seconds and microseconds; e.g. 1500 ms gives 1 s and 500000 µs.
            timeval wait{bounds_.connectMs / 1000, (bounds_.connectMs % 1000) * 1000};
            connected = select(0, nullptr, &writable, &failed, &wait) > 0 &&
                        FD_ISSET(s, &writable) && !FD_ISSET(s, &failed);
        }
    }
    // The lookup result is freed on every path once the socket exists.
    freeaddrinfo(found);
    if (!connected) {
        closesocket(s);
        return -1;
    }
    return static_cast<std::intptr_t>(s);
}

bool SocketLanLibrary::writePort(std::intptr_t port, const std::uint8_t* bytes, std::size_t count) {
    const SOCKET s = static_cast<SOCKET>(port);
    std::size_t sent = 0;
    while (sent < count) {
        // Each send waits first; a socket not writable within transferMs fails the write.
        if (!waitFor(s, POLLWRNORM, bounds_.transferMs)) return false;
        const int n =
            send(s, reinterpret_cast<const char*>(bytes + sent), static_cast<int>(count - sent), 0);
        if (n == SOCKET_ERROR) {
            // WSAEWOULDBLOCK goes back to waiting instead of failing.
            if (WSAGetLastError() == WSAEWOULDBLOCK) continue;
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool SocketLanLibrary::readPort(std::intptr_t port, std::uint8_t* buffer, std::size_t capacity,
                                std::size_t& received) {
    const SOCKET s = static_cast<SOCKET>(port);
    received = 0;
    // Nothing readable within transferMs is a successful read of no bytes.
    if (!waitFor(s, POLLRDNORM, bounds_.transferMs)) return true;
    const int n = recv(s, reinterpret_cast<char*>(buffer), static_cast<int>(capacity), 0);
    // After the poll, WSAEWOULDBLOCK is still a read of no bytes; other errors return false.
    if (n == SOCKET_ERROR) return WSAGetLastError() == WSAEWOULDBLOCK;
    // recv returns 0 when the printer closed the connection, which is also a read of no bytes.
    received = static_cast<std::size_t>(n);
    return true;
}

bool SocketLanLibrary::closePort(std::intptr_t port) {
    return closesocket(static_cast<SOCKET>(port)) == 0;
}

}  // namespace cli
}  // namespace panset
