/*
 * Wraps Winsock behind the channel's socket seam and adds free helpers for address lookup,
 * select() waits and closing. The WinsockIo methods carry the socket as an intptr_t, cast back to
 * SOCKET on each call. They report failure as -1 (or kNoSocket) with the Winsock error number
 * stored in the caller's error, and leave error untouched on success. A connection is opened in
 * order: openStream, setNonBlocking, startConnect, then waitConnected until it returns 1 or -1.
 * Gates are heap critical sections made by newGate, taken and given through WinsockIo, and freed
 * by deleteGate.
 */
#include "nplink/socket_win.h"

#include <windows.h>

#include <climits>
#include <cstring>
#include <new>

namespace nplink {

namespace {

SOCKET asSocket(std::intptr_t value) { return static_cast<SOCKET>(value); }

}  // namespace

bool dottedAddress(const char* host, std::uint32_t& address) {
    const unsigned long value = inet_addr(host);
    if (value == INADDR_NONE) return false;
    address = static_cast<std::uint32_t>(value);
    return true;
}

// Tries the dotted form first so a numeric address needs no name lookup; otherwise it keeps only
// an IPv4 entry and copies its first address's four bytes, already in network byte order.
bool resolveHost(const char* host, std::uint32_t& address) {
    if (dottedAddress(host, address)) return true;
    const hostent* entry = gethostbyname(host);
    if (entry == nullptr || entry->h_addrtype != AF_INET || entry->h_addr_list == nullptr ||
        entry->h_addr_list[0] == nullptr)
        return false;
    std::memcpy(&address, entry->h_addr_list[0], 4);
    return true;
}

sockaddr_in ipv4Target(std::uint32_t address, std::uint16_t port) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = address;
    return target;
}

timeval waitTime(std::uint64_t waitMs) {
    // Whole seconds are clamped so the cast to long cannot overflow, and the remainder becomes
    // microseconds, so 2500 ms gives {2, 500000}.
    const std::uint64_t seconds = waitMs / 1000 > INT_MAX ? INT_MAX : waitMs / 1000;
    return timeval{static_cast<long>(seconds), static_cast<long>(waitMs % 1000) * 1000};
}

// Puts the one socket in both the chosen set and the exception set; Winsock ignores select()'s
// first argument, hence the 0. A return of 0 means the wait passed with both flags false.
int selectSocket(SOCKET socket, SocketWait what, std::uint64_t waitMs, bool& ready, bool& failed) {
    fd_set readySet;
    fd_set failedSet;
    FD_ZERO(&readySet);
    FD_ZERO(&failedSet);
    FD_SET(socket, &readySet);
    FD_SET(socket, &failedSet);
    timeval wait = waitTime(waitMs);
    const int result = what == SocketWait::Readable
                           ? select(0, &readySet, nullptr, &failedSet, &wait)
                           : select(0, nullptr, &readySet, &failedSet, &wait);
    ready = result != SOCKET_ERROR && FD_ISSET(socket, &readySet);
    failed = result != SOCKET_ERROR && FD_ISSET(socket, &failedSet);
    return result;
}

bool connectedWithin(SOCKET socket, std::uint64_t waitMs) {
    bool writable = false;
    bool failed = false;
    return selectSocket(socket, SocketWait::Writable, waitMs, writable, failed) > 0 && writable &&
           !failed;
}

void closeSocketFully(SOCKET socket) {
    if (socket == INVALID_SOCKET) return;
    shutdown(socket, SD_BOTH);
    closesocket(socket);
}

std::intptr_t WinsockIo::openStream(int& error) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        error = WSAGetLastError();
        return kNoSocket;
    }
    return static_cast<std::intptr_t>(s);
}

int WinsockIo::setNonBlocking(std::intptr_t s, int& error) {
    u_long on = 1;
    if (ioctlsocket(asSocket(s), FIONBIO, &on) != 0) {
        error = WSAGetLastError();
        return -1;
    }
    return 0;
}

int WinsockIo::startConnect(std::intptr_t s, std::uint32_t address, std::uint16_t port,
                            int& error) {
    sockaddr_in target = ipv4Target(address, port);
    // On a non-blocking socket connect() normally fails with WSAEWOULDBLOCK; that still comes back
    // as -1 here, and the caller must treat it as in progress and go on to waitConnected.
    if (connect(asSocket(s), reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        error = WSAGetLastError();
        return -1;
    }
    return 0;
}

int WinsockIo::waitConnected(std::intptr_t s, std::uint32_t waitMs, int& error) {
    // A refused connection shows in the exception set: it ends the wait at
    // once with the socket's error instead of waiting out the cycles.
    bool writable = false;
    bool failed = false;
    if (selectSocket(asSocket(s), SocketWait::Writable, waitMs, writable, failed) == SOCKET_ERROR) {
        error = WSAGetLastError();
        return -1;
    }
    if (failed) {
        int code = 0;
        int size = sizeof code;
        getsockopt(asSocket(s), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&code), &size);
        // SO_ERROR can read 0 here; WSAECONNREFUSED is then reported so -1 always comes with a
        // nonzero error.
        error = code != 0 ? code : WSAECONNREFUSED;
        return -1;
    }
    // 1 means connected; 0 means the wait passed with no result, so the caller may call again.
    return writable ? 1 : 0;
}

int WinsockIo::send(std::intptr_t s, const char* data, int length, int& error) {
    // May send fewer bytes than length, and the caller must send the rest; on the non-blocking
    // socket a full buffer shows as -1 with WSAEWOULDBLOCK.
    const int count = ::send(asSocket(s), data, length, 0);
    if (count == SOCKET_ERROR) {
        error = WSAGetLastError();
        return -1;
    }
    return count;
}

int WinsockIo::receive(std::intptr_t s, char* buffer, int size, int& error) {
    // A count of 0 means the peer closed its side, while no data yet shows as -1 with
    // WSAEWOULDBLOCK.
    const int count = recv(asSocket(s), buffer, size, 0);
    if (count == SOCKET_ERROR) {
        error = WSAGetLastError();
        return -1;
    }
    return count;
}

void WinsockIo::shutdownSending(std::intptr_t s) { shutdown(asSocket(s), SD_SEND); }

void WinsockIo::shutdownBoth(std::intptr_t s) { shutdown(asSocket(s), SD_BOTH); }

int WinsockIo::closeSocket(std::intptr_t s, int& error) {
    if (closesocket(asSocket(s)) != 0) {
        error = WSAGetLastError();
        return -1;
    }
    return 0;
}

void WinsockIo::waitSocket(std::intptr_t s, SocketWait what, std::uint32_t waitMs) {
    if (waitMs == 0) return;
    // An error or a closed connection also ends the wait (the socket reads
    // as ready); the loop's next call reports it.
    bool ready = false;
    bool failed = false;
    // A socket select() cannot wait on must not turn the loop into a spin.
    if (selectSocket(asSocket(s), what, waitMs, ready, failed) == SOCKET_ERROR) Sleep(waitMs);
}

void* newGate() {
    auto* gate = new (std::nothrow) CRITICAL_SECTION;
    // Before Vista InitializeCriticalSection raises an exception when memory
    // is short; this form reports it, and the open fails as for any other
    // lack of memory.
    if (gate != nullptr && !InitializeCriticalSectionAndSpinCount(gate, 0)) {
        delete gate;
        return nullptr;
    }
    return gate;
}

// A null gate, as newGate returns when memory is short, is ignored; no thread may hold the section
// when it is deleted.
void deleteGate(void* gate) {
    if (gate == nullptr) return;
    auto* section = static_cast<CRITICAL_SECTION*>(gate);
    DeleteCriticalSection(section);
    delete section;
}

void WinsockIo::takeGate(void* gate) { EnterCriticalSection(static_cast<CRITICAL_SECTION*>(gate)); }

void WinsockIo::giveGate(void* gate) { LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(gate)); }

// GetTickCount wraps to zero about every 49.7 days, so callers should compare ticks by unsigned
// difference.
std::uint32_t WinsockIo::nowMs() { return GetTickCount(); }

void WinsockIo::pause(std::uint32_t ms) { Sleep(ms); }

}  // namespace nplink
