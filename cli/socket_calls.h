// The few socket calls in which POSIX sockets and Winsock differ, for the
// command-line program's LAN library and its device search: the connect,
// write and read loops and the search are written once on top of them
// (socket_calls.cpp over POSIX, socket_calls_win.cpp over Winsock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// ---- ICMP, the machine's networks and its neighbour table (the search) ----

// What an ICMP socket hands over: a raw socket the whole IP datagram (its
// header first) with the echo identifier as sent; a datagram ICMP socket
// (Linux) the ICMP message alone, with the identifier replaced by the
// socket's own and only the replies to that identifier.
enum class IcmpKind { Raw, Datagram };
enum class IcmpOpen { Opened, Refused, Failed };
// A non-blocking ICMP socket allowed to send to broadcast addresses: a raw
// one, else (Linux) a datagram one. Refused when the process may open
// neither; Failed, with `error`, for any other reason.
IcmpOpen openIcmp(Socket& s, IcmpKind& kind, std::string& error);
// What the user can do about a refused ICMP socket, as one sentence.
std::string icmpRefusedAdvice();

// Sends one datagram to address (network byte order), port 0.
Transfer sendTo(Socket s, std::uint32_t address, const std::uint8_t* bytes, std::size_t count);
// Receives one datagram and its sender (network byte order).
Transfer receiveFrom(Socket s, std::uint8_t* buffer, std::size_t capacity, std::size_t& received,
                     std::uint32_t& from);

// One IPv4 network of the machine: its own address and its broadcast
// address, both in network byte order.
struct LocalNetwork {
    std::uint32_t address;
    std::uint32_t broadcast;
};
// The machine's IPv4 networks that carry broadcasts, in the system's order;
// loopback and links without broadcast are left out. False with `error`
// when the system does not tell.
bool localNetworks(std::vector<LocalNetwork>& networks, std::string& error);

// One row of the IPv4 neighbour (address resolution) table with a complete
// hardware address: the address (network byte order) and the hardware
// address as MAC text ("FE:FF:FF:FF:00:02").
struct Neighbour {
    std::uint32_t address;
    std::string mac;
};
bool neighbours(std::vector<Neighbour>& rows, std::string& error);

// The low 16 bits of the process's id: the identifier of our echo requests.
std::uint16_t processIdentifier();

}  // namespace sockets
}  // namespace cli
}  // namespace panset
