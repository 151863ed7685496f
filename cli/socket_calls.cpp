// The socket calls over POSIX sockets; Windows has its own file.
#include "cli/socket_calls.h"

#include "cli/side_by_side.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <chrono>
#include <fstream>
#include <iterator>

#include "cli/address_lookup.h"
#include "cli/device_search.h"

namespace panset {
namespace cli {
namespace sockets {

namespace {

// Socket is a std::intptr_t, so that Winsock handles fit too; on POSIX the value is a descriptor
// and narrows back to an int here.
int asFd(Socket s) { return static_cast<int>(s); }

// EINTR counts as WouldBlock, so an interrupted call reaches the caller's retry path instead of
// failing the transfer.
bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

// The current flags are read first, so O_NONBLOCK is added without clearing the others; false when
// either fcntl call fails.
bool setNonBlocking(int s) {
    const int flags = fcntl(s, F_GETFL, 0);
    return flags >= 0 && fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
}

// These errno values mean the process lacks the right to open the socket, not that the socket kind
// is missing.
bool refusedByRights(int error) { return error == EPERM || error == EACCES; }

}  // namespace

// POSIX sockets need no process-wide start or end, so startup and cleanup always succeed.
bool startup() { return true; }

bool cleanup() { return true; }

bool resolve(const std::string& host, std::uint32_t& address) {
    // An address in digits is taken as it stands: a fleet opens thousands
    // of connections by address, and the name services need not be asked.
    in_addr digits{};
    // inet_pton returns 1 only for dotted IPv4 text; s_addr is already in network byte order, as
    // the header promises.
    if (inet_pton(AF_INET, host.c_str(), &digits) == 1) {
        address = digits.s_addr;
        return true;
    }
    return lookUpIpv4(host, address);
}

Socket openNonBlocking(bool& noDescriptor) {
    // The socket is made non-blocking and close-on-exec in the same call that creates it.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    // Only EMFILE and ENFILE set the flag, so the caller can tell running out of descriptors apart
    // from other failures; success clears it.
    noDescriptor = s < 0 && (errno == EMFILE || errno == ENFILE);
    return s < 0 ? kNoSocket : s;
}

Connect startConnect(Socket s, std::uint32_t address, int port) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    // Only the port needs htons; the address arrives in network byte order and is stored
    // unchanged.
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    target.sin_addr.s_addr = address;
    if (::connect(asFd(s), reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        return Connect::Made;
    }
    // A non-blocking connect normally answers EINPROGRESS; any other error fails at once.
    return errno == EINPROGRESS ? Connect::Pending : Connect::Failed;
}

bool awaitConnected(Socket s, int ms) {
    if (!waitFor(s, Wait::Writable, ms)) return false;
    // A refused connection also becomes writable, so SO_ERROR is read and only 0 counts as
    // connected.
    int error = 0;
    socklen_t length = sizeof(error);
    return getsockopt(asFd(s), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool waitFor(Socket s, Wait what, int ms) {
    // A fleet's worker lets the others run while it waits.
    return side_by_side::waitFor(asFd(s), what == Wait::Writable, ms);
}

Transfer send(Socket s, const std::uint8_t* bytes, std::size_t count, std::size_t& sent) {
    // MSG_NOSIGNAL stops a write to a closed peer from raising SIGPIPE; it gets EPIPE instead,
    // reported as Reset. n may be less than count.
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
    // recv returns 0 for a zero-capacity buffer too, so 0 means Closed only when capacity was
    // positive.
    if (n == 0 && capacity > 0) return Transfer::Closed;
    received = static_cast<std::size_t>(n);
    return Transfer::Done;
}

bool close(Socket s) {
    ::close(asFd(s));
    return true;
}

IcmpOpen openIcmp(Socket& s, IcmpKind& kind, std::string& error) {
    s = kNoSocket;
    // A raw socket needs CAP_NET_RAW; a datagram ICMP socket needs a group
    // in net.ipv4.ping_group_range.
    int fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    kind = IcmpKind::Raw;
    // The raw socket's errno is saved because the datagram attempt overwrites errno.
    const int rawError = fd < 0 ? errno : 0;
    if (fd < 0) {
        fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
        kind = IcmpKind::Datagram;
    }
    if (fd < 0) {
        const int datagramError = errno;
        // Refused only when rights blocked the raw socket and the datagram one was blocked by
        // rights or is unsupported by the kernel; any other failure is Failed with the datagram
        // error text.
        if (refusedByRights(rawError) &&
            (refusedByRights(datagramError) || datagramError == EPROTONOSUPPORT)) {
            return IcmpOpen::Refused;
        }
        error = std::strerror(datagramError);
        return IcmpOpen::Failed;
    }
    const int on = 1;
    // SO_BROADCAST lets sendTo reach broadcast addresses. On failure the descriptor is closed and
    // s stays kNoSocket.
    if (!setNonBlocking(fd) || setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return IcmpOpen::Failed;
    }
    s = fd;
    return IcmpOpen::Opened;
}

std::string icmpRefusedAdvice() {
    return "the search needs an ICMP socket, and this process may open none: run pansetctl as "
           "root or give it the CAP_NET_RAW privilege (setcap cap_net_raw+ep), or let its group "
           "open ICMP datagram sockets with the sysctl net.ipv4.ping_group_range";
}

Transfer sendTo(Socket s, std::uint32_t address, const std::uint8_t* bytes, std::size_t count) {
    // The port stays 0 from the zero initialiser, since ICMP has no ports.
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = address;
    const ssize_t n = ::sendto(asFd(s), bytes, count, 0, reinterpret_cast<const sockaddr*>(&target),
                               sizeof target);
    if (n < 0) return wouldBlock() ? Transfer::WouldBlock : Transfer::Failed;
    return Transfer::Done;
}

Transfer receiveFrom(Socket s, std::uint8_t* buffer, std::size_t capacity, std::size_t& received,
                     std::uint32_t& from) {
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    const ssize_t n =
        ::recvfrom(asFd(s), buffer, capacity, 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (n < 0) return wouldBlock() ? Transfer::WouldBlock : Transfer::Failed;
    received = static_cast<std::size_t>(n);
    from = sender.sin_addr.s_addr;
    return Transfer::Done;
}

bool localNetworks(std::vector<LocalNetwork>& networks, std::string& error) {
    networks.clear();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        error = std::strerror(errno);
        return false;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_UP) == 0 || (flags & IFF_LOOPBACK) != 0 || (flags & IFF_BROADCAST) == 0)
            continue;
        if (entry->ifa_netmask == nullptr) continue;
        const std::uint32_t address =
            reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        const std::uint32_t mask =
            reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr;
        networks.push_back({address, address | ~mask});
    }
    freeifaddrs(list);
    return true;
}

bool neighbours(std::vector<Neighbour>& rows, std::string& error) {
    std::ifstream table("/proc/net/arp");
    if (!table) {
        error = "/proc/net/arp cannot be read";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(table)),
                           std::istreambuf_iterator<char>());
    // The whole table is read as text and handed to parseArpTable, which replaces rows.
    rows = parseArpTable(text);
    return true;
}

// Only the low 16 bits are kept, so two pids that differ by a multiple of 65536 share an
// identifier.
std::uint16_t processIdentifier() { return static_cast<std::uint16_t>(getpid() & 0xFFFF); }

}  // namespace sockets
}  // namespace cli
}  // namespace panset
