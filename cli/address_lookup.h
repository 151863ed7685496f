// The host lookup of both socket_calls files. getaddrinfo() and addrinfo are
// the same call and record over POSIX sockets and Winsock; only the headers
// that declare them differ, so each file includes its own (<netdb.h> and
// <netinet/in.h>, or <ws2tcpip.h>) before this one.
#pragma once

#include <cstdint>
#include <string>

namespace panset {
namespace cli {
namespace sockets {

// The first IPv4 address (network byte order) that `host` names.
inline bool lookUpIpv4(const std::string& host, std::uint32_t& address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

}  // namespace sockets
}  // namespace cli
}  // namespace panset
