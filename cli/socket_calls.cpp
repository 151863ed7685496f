// The socket calls over POSIX sockets; Windows has its own file.
#include "cli/socket_calls.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>

#include "cli/address_lookup.h"

namespace panset {
namespace cli {
namespace sockets {

namespace {

int asFd(Socket s) { return static_cast<int>(s); }

bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

}  // namespace

bool startup() { return true; }

bool cleanup() { return true; }

bool resolve(const std::string& host, std::uint32_t& address) { return lookUpIpv4(host, address); }

Socket openNonBlocking(bool& noDescriptor) {
    const int s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    noDescriptor = s < 0 && (errno == EMFILE || errno == ENFILE);
    if (s < 0) return kNoSocket;
    const int flags = fcntl(s, F_GETFL, 0);
    if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) != 0) {
        ::close(s);
        return kNoSocket;
    }
    return s;
}

Connect startConnect(Socket s, std::uint32_t address, int port) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    target.sin_addr.s_addr = address;
    if (::connect(asFd(s), reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        return Connect::Made;
    }
    return errno == EINPROGRESS ? Connect::Pending : Connect::Failed;
}

bool awaitConnected(Socket s, int ms) {
    if (!waitFor(s, Wait::Writable, ms)) return false;
    int error = 0;
    socklen_t length = sizeof(error);
    return getsockopt(asFd(s), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool waitFor(Socket s, Wait what, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left < 0) return false;
        pollfd fd{};
        fd.fd = asFd(s);
        fd.events = what == Wait::Readable ? POLLIN : POLLOUT;
        const int ready = ::poll(&fd, 1, static_cast<int>(left));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

Transfer send(Socket s, const std::uint8_t* bytes, std::size_t count, std::size_t& sent) {
    const ssize_t n = ::send(asFd(s), bytes, count, MSG_NOSIGNAL);
    if (n < 0) {
        if (wouldBlock()) return Transfer::WouldBlock;
        return errno == ECONNRESET || errno == EPIPE ? Transfer::Reset : Transfer::Failed;
    }
    sent = static_cast<std::size_t>(n);
    return Transfer::Done;
}

Transfer receive(Socket s, std::uint8_t* buffer, std::size_t capacity, std::size_t& received) {
    const ssize_t n = ::recv(asFd(s), buffer, capacity, 0);
    if (n < 0) {
        if (wouldBlock()) return Transfer::WouldBlock;
        return errno == ECONNRESET ? Transfer::Reset : Transfer::Failed;
    }
    if (n == 0 && capacity > 0) return Transfer::Closed;
    received = static_cast<std::size_t>(n);
    return Transfer::Done;
}

bool close(Socket s) {
    ::close(asFd(s));
    return true;
}

}  // namespace sockets
}  // namespace cli
}  // namespace panset
