// The socket calls over Winsock, and the IP helper's tables.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <vector>

#include "cli/address_lookup.h"
#include "cli/socket_calls.h"
#include "nplink/socket_win.h"
#include "nplink/wire.h"

namespace panset {
namespace cli {
namespace sockets {

namespace {

// Socket carries the Winsock SOCKET value itself, so every call below casts it back before handing
// it to Winsock.
SOCKET asSocket(Socket s) { return static_cast<SOCKET>(s); }

}  // namespace

bool startup() {
    WSADATA data;
    // Asks for Winsock 2.2; true only when WSAStartup returns zero, and each success needs a
    // matching cleanup.
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

bool cleanup() { return WSACleanup() == 0; }

bool resolve(const std::string& host, std::uint32_t& address) { return lookUpIpv4(host, address); }

Socket openNonBlocking(bool& noDescriptor) {
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Computed before the early return so the caller can tell running out of socket handles
    // (WSAEMFILE) from other failures; it is false whenever a socket was made.
    noDescriptor = s == INVALID_SOCKET && WSAGetLastError() == WSAEMFILE;
    if (s == INVALID_SOCKET) return kNoSocket;
    u_long on = 1;
    // Non-blocking mode is what lets startConnect return Pending and send or receive return
    // WouldBlock; when it cannot be set the socket is closed so the handle does not leak.
    if (ioctlsocket(s, FIONBIO, &on) != 0) {
        closesocket(s);
        return kNoSocket;
    }
    return static_cast<Socket>(s);
}

Connect startConnect(Socket s, std::uint32_t address, int port) {
    sockaddr_in target = nplink::ipv4Target(address, static_cast<std::uint16_t>(port));
    // A zero return means the connection is already made.
    if (::connect(asSocket(s), reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        return Connect::Made;
    }
    // On a non-blocking socket connect normally fails with WSAEWOULDBLOCK while the handshake
    // runs, which is Pending for awaitConnected; any other error is Failed.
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
        // WouldBlock means the send buffer is full and nothing was taken; sent is left untouched
        // on every error path.
        if (error == WSAEWOULDBLOCK) return Transfer::WouldBlock;
        return error == WSAECONNRESET ? Transfer::Reset : Transfer::Failed;
    }
    // n may be less than count; the caller loops for the rest.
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
    // A zero return with room in the buffer is the peer's orderly close; a zero-capacity call also
    // returns zero, so it stays Done with nothing received.
    if (n == 0 && capacity > 0) return Transfer::Closed;
    received = static_cast<std::size_t>(n);
    return Transfer::Done;
}

bool close(Socket s) { return closesocket(asSocket(s)) == 0; }

IcmpOpen openIcmp(Socket& s, IcmpKind& kind, std::string& error) {
    // Windows has raw ICMP sockets only, for administrators.
    kind = IcmpKind::Raw;
    s = kNoSocket;
    const SOCKET raw = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (raw == INVALID_SOCKET) {
        const int code = WSAGetLastError();
        // WSAEACCES is reported as Refused so the caller can show icmpRefusedAdvice; other codes
        // are Failed with the number in error.
        if (code == WSAEACCES) return IcmpOpen::Refused;
        error = "Winsock error " + std::to_string(code);
        return IcmpOpen::Failed;
    }
    u_long on = 1;
    // SO_BROADCAST lets sendTo address a broadcast address, such as the second address each
    // localNetworks entry holds.
    const BOOL broadcast = TRUE;
    if (ioctlsocket(raw, FIONBIO, &on) != 0 ||
        setsockopt(raw, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&broadcast),
                   sizeof broadcast) != 0) {
        error = "Winsock error " + std::to_string(WSAGetLastError());
        closesocket(raw);
        return IcmpOpen::Failed;
    }
    s = static_cast<Socket>(raw);
    return IcmpOpen::Opened;
}

std::string icmpRefusedAdvice() {
    return "the search needs a raw ICMP socket, which only an administrator may open: run "
           "pansetctl from a command prompt started as administrator";
}

Transfer sendTo(Socket s, std::uint32_t address, const std::uint8_t* bytes, std::size_t count) {
    // An ICMP socket has no ports, so the port field is zero.
    sockaddr_in target = nplink::ipv4Target(address, 0);
    if (::sendto(asSocket(s), reinterpret_cast<const char*>(bytes), static_cast<int>(count), 0,
                 reinterpret_cast<const sockaddr*>(&target), sizeof target) == SOCKET_ERROR) {
        // Unlike send, a reset is not told apart here: every error but WSAEWOULDBLOCK is Failed.
        return WSAGetLastError() == WSAEWOULDBLOCK ? Transfer::WouldBlock : Transfer::Failed;
    }
    return Transfer::Done;
}

Transfer receiveFrom(Socket s, std::uint8_t* buffer, std::size_t capacity, std::size_t& received,
                     std::uint32_t& from) {
    sockaddr_in sender{};
    // recvfrom reads length as the room in sender and may shorten it; only sin_addr is used.
    int length = sizeof sender;
    const int n =
        ::recvfrom(asSocket(s), reinterpret_cast<char*>(buffer), static_cast<int>(capacity), 0,
                   reinterpret_cast<sockaddr*>(&sender), &length);
    if (n == SOCKET_ERROR) {
        return WSAGetLastError() == WSAEWOULDBLOCK ? Transfer::WouldBlock : Transfer::Failed;
    }
    received = static_cast<std::size_t>(n);
    from = sender.sin_addr.s_addr;
    return Transfer::Done;
}

namespace {

// An IP helper table, grown to the size the first call asks for.
template <typename Table, typename Call>
bool helperTable(std::vector<std::uint8_t>& storage, Call call, std::string& error) {
    ULONG size = 0;
    // The first call, with no table, only reports the size needed; ERROR_INSUFFICIENT_BUFFER is
    // the usual answer.
    DWORD status = call(nullptr, &size);
    if (status == ERROR_INSUFFICIENT_BUFFER || status == NO_ERROR) {
        // Storage is never smaller than one Table, so the caller can always read dwNumEntries;
        // e.g. a reported size of 4 bytes still gets sizeof(Table).
        storage.assign(size > sizeof(Table) ? size : sizeof(Table), 0);
        size = static_cast<ULONG>(storage.size());
        status = call(reinterpret_cast<Table*>(storage.data()), &size);
    }
    // ERROR_NO_DATA from either call leaves a zeroed Table whose dwNumEntries is 0, so the caller
    // lists nothing and still succeeds.
    if (status == ERROR_NO_DATA) {
        storage.assign(sizeof(Table), 0);
        return true;
    }
    // Any other status, including a second ERROR_INSUFFICIENT_BUFFER when the table grew between
    // the two calls, fails with its code in error.
    if (status != NO_ERROR) {
        error = "IP helper error " + std::to_string(status);
        return false;
    }
    return true;
}

}  // namespace

bool localNetworks(std::vector<LocalNetwork>& networks, std::string& error) {
    networks.clear();
    std::vector<std::uint8_t> storage;
    if (!helperTable<MIB_IPADDRTABLE>(
            storage, [](MIB_IPADDRTABLE* t, ULONG* n) { return GetIpAddrTable(t, n, TRUE); },
            error)) {
        return false;
    }
    const auto* table = reinterpret_cast<const MIB_IPADDRTABLE*>(storage.data());
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_IPADDRROW& row = table->table[i];
        // dwAddr is in network byte order, so its low byte is the first octet; 127 is loopback.
        const std::uint8_t first = static_cast<std::uint8_t>(row.dwAddr & 0xFF);
        const unsigned gone = MIB_IPADDR_DISCONNECTED | MIB_IPADDR_DELETED;
        if (row.dwAddr == 0 || first == 127 || (row.wType & gone) != 0) continue;
        networks.push_back({row.dwAddr, row.dwAddr | ~row.dwMask});
    }
    return true;
}

bool neighbours(std::vector<Neighbour>& rows, std::string& error) {
    rows.clear();
    std::vector<std::uint8_t> storage;
    if (!helperTable<MIB_IPNETTABLE>(
            storage, [](MIB_IPNETTABLE* t, ULONG* n) { return GetIpNetTable(t, n, TRUE); },
            error)) {
        return false;
    }
    const auto* table = reinterpret_cast<const MIB_IPNETTABLE*>(storage.data());
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_IPNETROW& row = table->table[i];
        // Rows marked invalid, or with fewer than six bytes of hardware address, are skipped, so
        // each kept row has a full Ethernet address for macText.
        if (row.dwPhysAddrLen < 6 || row.dwType == MIB_IPNET_TYPE_INVALID) continue;
        rows.push_back({row.dwAddr, nplink::macText(row.bPhysAddr)});
    }
    return true;
}

std::uint16_t processIdentifier() {
    // Only the low 16 bits of the process ID are kept; e.g. ID 70000 gives 4464.
    return static_cast<std::uint16_t>(GetCurrentProcessId() & 0xFFFF);
}

}  // namespace sockets
}  // namespace cli
}  // namespace panset
