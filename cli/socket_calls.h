// The few socket calls in which POSIX sockets and Winsock differ, for the
// command-line program's LAN library: its connect, write and read loops are
// written once on top of them (socket_calls.cpp over POSIX,
// socket_calls_win.cpp over Winsock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace panset {
namespace cli {
namespace sockets {

// A socket as the loops keep it: a descriptor or a Winsock SOCKET.
using Socket = std::intptr_t;
constexpr Socket kNoSocket = -1;

enum class Wait { Readable, Writable };

// What a send or a receive did: moved bytes, found nothing to do yet (the
// call may be tried again), found the connection closed by the peer (a
// receive) or reset, or failed otherwise.
enum class Transfer { Done, WouldBlock, Closed, Reset, Failed };

// The start and end of the process's use of sockets.
bool startup();
bool cleanup();

// The IPv4 address (network byte order) that `host` names; false when it
// names none.
bool resolve(const std::string& host, std::uint32_t& address);

// A non-blocking TCP socket; kNoSocket when none can be had, with
// `noDescriptor` set when the process or the system has no descriptor left.
Socket openNonBlocking(bool& noDescriptor);

enum class Connect { Made, Pending, Failed };
// Starts connecting to address:port (port in host order).
Connect startConnect(Socket s, std::uint32_t address, int port);
// Waits at most `ms` for a pending connection: true once it is made.
bool awaitConnected(Socket s, int ms);

// Waits until the socket is ready for `what` or `ms` have passed.
bool waitFor(Socket s, Wait what, int ms);

Transfer send(Socket s, const std::uint8_t* bytes, std::size_t count, std::size_t& sent);
Transfer receive(Socket s, std::uint8_t* buffer, std::size_t capacity, std::size_t& received);

bool close(Socket s);

}  // namespace sockets
}  // namespace cli
}  // namespace panset
