// The Winsock side of a raw data channel, shared by nplink.dll and the
// lxlink32 stand-in: addresses, select() waits and the channel's socket seam.
#pragma once

#include <winsock2.h>

#include <cstdint>

#include "nplink/lan_channel.h"

namespace nplink {

// Resolves a dotted IPv4 text, or else a host name (its first address).
// Returns false when neither works. The address is in network byte order.
bool resolveHost(const char* host, std::uint32_t& address);
// Only a dotted IPv4 text.
bool dottedAddress(const char* host, std::uint32_t& address);

// An IPv4 socket address; address in network byte order, port in host order.
sockaddr_in ipv4Target(std::uint32_t address, std::uint16_t port);
// A select() wait of waitMs milliseconds (whole seconds kept within INT_MAX).
timeval waitTime(std::uint64_t waitMs);

// Waits at most waitMs in select() until the socket is ready for `what` or
// shows in the exception set (a refused connection, an error). Returns what
// select() returned; `ready` and `failed` say in which set the socket came
// back (both false after an error, whose number WSAGetLastError() still
// holds).
int selectSocket(SOCKET socket, SocketWait what, std::uint64_t waitMs, bool& ready, bool& failed);

// Waits at most waitMs for a connection started on a non-blocking socket:
// true once it is made, false when it failed or the wait passed.
bool connectedWithin(SOCKET socket, std::uint64_t waitMs);

// Shuts down both directions and closes.
void closeSocketFully(SOCKET socket);

// A channel's send or receive gate: a lock taken around every send (or
// receive) and by the closer, held by one thread at a time and given back by
// the thread that took it. It is a critical section, which costs nothing
// while no other thread holds it and which every Windows version has; null
// when memory is short.
void* newGate();
void deleteGate(void* gate);

// The channel loops over Winsock: a non-blocking socket, select() for the
// waits, critical sections for the gates, the 32-bit tick for the clock.
class WinsockIo : public ChannelIo {
  public:
    std::intptr_t openStream(int& error) override;
    int setNonBlocking(std::intptr_t socket, int& error) override;
    int startConnect(std::intptr_t socket, std::uint32_t address, std::uint16_t port,
                     int& error) override;
    int waitConnected(std::intptr_t socket, std::uint32_t waitMs, int& error) override;
    int send(std::intptr_t socket, const char* data, int length, int& error) override;
    int receive(std::intptr_t socket, char* buffer, int size, int& error) override;
    void shutdownSending(std::intptr_t socket) override;
    void shutdownBoth(std::intptr_t socket) override;
    int closeSocket(std::intptr_t socket, int& error) override;
    void waitSocket(std::intptr_t socket, SocketWait what, std::uint32_t waitMs) override;
    void takeGate(void* gate) override;
    void giveGate(void* gate) override;
    std::uint32_t nowMs() override;
    void pause(std::uint32_t ms) override;
};

}  // namespace nplink
