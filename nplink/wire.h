// Bytes and texts of nplink's device services: the ICMP messages of the
// search, the answer test, MAC texts and their filters, the DHCP client
// address, the registry tuning values and the private window class names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nplink {

constexpr std::uint16_t kServicePort = 9200;
constexpr std::uint16_t kProbePort = 80;
constexpr std::uint16_t kDhcpServerPort = 67;

extern const char kStatusRequest[17];  // "GET_DEVICE_ID  \n"
extern const char kResetRequest[17];   // "SOFT_RESET     \n"
extern const char kEndRequest[17];     // "QUIT           \n"
constexpr int kRequestLength = 16;
constexpr int kReplyLimit = 256;

// Window messages of the socket notifications and the timer of the hidden
// windows.
constexpr unsigned kStatusReadMessage = 0x400 + 101;
constexpr unsigned kProbeConnectMessage = 0x400 + 105;
constexpr unsigned kTimerId = 1;

constexpr std::size_t kBroadcastLength = 45;
constexpr std::size_t kVerifyLength = 44;
constexpr std::size_t kDhcpBufferLength = 2048;
constexpr std::size_t kMaxFoundDevices = 64;
constexpr std::size_t kMaxHostLength = 35;

// Internet checksum (RFC 1071) over `length` bytes; the words are taken
// little-endian, so an odd last byte counts as the low byte of a word. The
// result is stored little-endian at offset 2 of an ICMP message.
std::uint16_t internetChecksum(const std::uint8_t* data, std::size_t length);

// The 45-byte echo request the search sends to each subnet's broadcast.
std::vector<std::uint8_t> searchBroadcastRequest(std::uint32_t tickMs);
// The 44-byte echo request that verifies one neighbour.
std::vector<std::uint8_t> verifyEchoRequest(std::uint16_t processId, std::uint16_t attempt,
                                            std::uint32_t tickMs);
// Whether a datagram read from a raw ICMP socket (IP header first) is the
// echo reply to our verification request.
bool isVerifyAnswer(const std::uint8_t* datagram, std::size_t length, std::uint16_t processId);

// The subnet broadcast of a local address: its last byte replaced by 255
// (addresses in network byte order, as kept in memory).
std::uint32_t broadcastOf(std::uint32_t address);

std::string macText(const std::uint8_t* sixBytes);
// A MAC text starts with "FE:FF:FF:FF" or with the maker's vendor prefix;
// both compared ignoring case.
bool acceptedMac(const char* mac);
extern const char kVendorPrefix[9];
// Whether `mac` equals (17 characters, case ignored) the MAC field of one of
// the first `count` entries of a FoundDevice list (96-byte entries).
bool macListed(const char* mac, const void* list, std::size_t count);
// The client hardware address of a BOOTP/DHCP message as MAC text; empty if
// the datagram is too short to carry one.
std::string dhcpClientMac(const std::uint8_t* datagram, std::size_t length);

// Writes one 32-byte text field of a FoundDevice entry, zero-filled first.
void writeDeviceField(char* field, const std::string& text);

// A tuning value as read from the registry into a 4-byte buffer (`length`
// bytes came back; `found` false for a missing key or value). A missing or
// longer value, or 0, gives the default.
std::uint32_t decodeTuning(bool found, const std::uint8_t* bytes, std::size_t length,
                           std::uint32_t fallback);
constexpr std::uint32_t kDefaultTime = 4;
constexpr std::uint32_t kDefaultRetry = 2;
constexpr std::uint32_t kDefaultOpenTimeout = 1;

// A host text the library accepts: present and at most 35 characters.
bool acceptedHost(const char* host);

// The listen time of the DHCP search in milliseconds (0 seconds means 5,
// 0 repeats mean 1).
std::uint64_t dhcpListenMs(std::uint32_t listenSeconds, std::uint32_t repeat);

// Private window class names; `address` is shown as its low 32 bits in hex.
std::string searchClassName(std::uint32_t tick);
std::string statusClassName(std::uint32_t tick, const char* host, std::uintptr_t address);
std::string probeClassName(std::uint32_t tick, const char* host, std::uintptr_t address);

}  // namespace nplink
