// The socket calls over Winsock.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "cli/address_lookup.h"
#include "cli/socket_calls.h"
#include "nplink/socket_win.h"

namespace panset {
namespace cli {
namespace sockets {

namespace {

SOCKET asSocket(Socket s) { return static_cast<SOCKET>(s); }

}  // namespace

bool startup() {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

bool cleanup() { return WSACleanup() == 0; }

bool resolve(const std::string& host, std::uint32_t& address) { return lookUpIpv4(host, address); }

Socket openNonBlocking(bool& noDescriptor) {
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    noDescriptor = s == INVALID_SOCKET && WSAGetLastError() == WSAEMFILE;
    if (s == INVALID_SOCKET) return kNoSocket;
    u_long on = 1;
    if (ioctlsocket(s, FIONBIO, &on) != 0) {
        closesocket(s);
        return kNoSocket;
    }
    return static_cast<Socket>(s);
}

Connect startConnect(Socket s, std::uint32_t address, int port) {
    sockaddr_in target = nplink::ipv4Target(address, static_cast<std::uint16_t>(port));
    if (::connect(asSocket(s), reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        return Connect::Made;
    }
    return WSAGetLastError() == WSAEWOULDBLOCK ? Connect::Pending : Connect::Failed;
}

bool awaitConnected(Socket s, int ms) {
    // A refused connection shows in select()'s exception set.
    return nplink::connectedWithin(asSocket(s), static_cast<std::uint64_t>(ms));
}

bool waitFor(Socket s, Wait what, int ms) {
    // select(), which every Windows version has; an error or a reset shows
    // as ready, and the next call tells it.
    bool ready = false;
    bool failed = false;
    return nplink::selectSocket(
               asSocket(s),
               what == Wait::Readable ? nplink::SocketWait::Readable : nplink::SocketWait::Writable,
               ms > 0 ? static_cast<std::uint64_t>(ms) : 0, ready, failed) > 0;
}

Transfer send(Socket s, const std::uint8_t* bytes, std::size_t count, std::size_t& sent) {
    const int n =
        ::send(asSocket(s), reinterpret_cast<const char*>(bytes), static_cast<int>(count), 0);
    if (n == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        if (error == WSAEWOULDBLOCK) return Transfer::WouldBlock;
        return error == WSAECONNRESET ? Transfer::Reset : Transfer::Failed;
    }
    sent = static_cast<std::size_t>(n);
    return Transfer::Done;
}

Transfer receive(Socket s, std::uint8_t* buffer, std::size_t capacity, std::size_t& received) {
    const int n = recv(asSocket(s), reinterpret_cast<char*>(buffer), static_cast<int>(capacity), 0);
    if (n == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        if (error == WSAEWOULDBLOCK) return Transfer::WouldBlock;
        return error == WSAECONNRESET ? Transfer::Reset : Transfer::Failed;
    }
    if (n == 0 && capacity > 0) return Transfer::Closed;
    received = static_cast<std::size_t>(n);
    return Transfer::Done;
}

bool close(Socket s) { return closesocket(asSocket(s)) == 0; }

}  // namespace sockets
}  // namespace cli
}  // namespace panset
