// The POSIX sockets side; Windows has its own file.
#include "cli/socket_lan_library.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>

namespace panset {
namespace cli {

namespace {

using Socket = int;
const Socket kNoSocket = -1;
int pollSockets(pollfd* fds, int count, int ms) { return ::poll(fds, count, ms); }
using PollFd = pollfd;
void closeSocket(Socket s) { ::close(s); }
bool setNonBlocking(Socket s) {
    const int flags = fcntl(s, F_GETFL, 0);
    return flags >= 0 && fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
}
bool connectPending() { return errno == EINPROGRESS; }
bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }
const int kSendFlags = MSG_NOSIGNAL;

// Waits until the socket is ready for `events` or `ms` have passed.
bool waitFor(Socket s, short events, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left < 0) return false;
        PollFd fd{};
        fd.fd = s;
        fd.events = events;
        const int ready = pollSockets(&fd, 1, static_cast<int>(left));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

}  // namespace

SocketLanLibrary::~SocketLanLibrary() { cleanup(); }

bool SocketLanLibrary::startup() {
    started_ = true;
    return true;
}

bool SocketLanLibrary::cleanup() {
    if (!started_) return true;
    started_ = false;
    return true;
}

std::intptr_t SocketLanLibrary::openPort(const std::string& address) {
    if (address.empty()) return -1;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port_);
    if (getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
        return -1;
    }
    Socket s = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (s == kNoSocket) {
        freeaddrinfo(found);
        return -1;
    }
    bool connected = false;
    if (setNonBlocking(s)) {
        const int rc = connect(s, found->ai_addr, static_cast<int>(found->ai_addrlen));
        if (rc == 0) {
            connected = true;
        } else if (connectPending() && waitFor(s, POLLOUT, bounds_.connectMs)) {
            int error = 0;
            socklen_t length = sizeof(error);
            connected = getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                                   &length) == 0 &&
                        error == 0;
        }
    }
    freeaddrinfo(found);
    if (!connected) {
        closeSocket(s);
        return -1;
    }
    return static_cast<std::intptr_t>(s);
}

bool SocketLanLibrary::writePort(std::intptr_t port, const std::uint8_t* bytes, std::size_t count) {
    const Socket s = static_cast<Socket>(port);
    std::size_t sent = 0;
    while (sent < count) {
        if (!waitFor(s, POLLOUT, bounds_.transferMs)) return false;
        const auto n = send(s, reinterpret_cast<const char*>(bytes + sent),
                            static_cast<int>(count - sent), kSendFlags);
        if (n < 0) {
            if (wouldBlock()) continue;
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool SocketLanLibrary::readPort(std::intptr_t port, std::uint8_t* buffer, std::size_t capacity,
                                std::size_t& received) {
    const Socket s = static_cast<Socket>(port);
    received = 0;
    if (!waitFor(s, POLLIN, bounds_.transferMs)) return true;
    const auto n = recv(s, reinterpret_cast<char*>(buffer), static_cast<int>(capacity), 0);
    if (n < 0) return wouldBlock();
    received = static_cast<std::size_t>(n);
    return true;
}

bool SocketLanLibrary::closePort(std::intptr_t port) {
    closeSocket(static_cast<Socket>(port));
    return true;
}

}  // namespace cli
}  // namespace panset
