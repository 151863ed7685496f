/*
 * Builds and checks the raw bytes of the device search: checksummed request packets carrying a
 * tick, and the test that a received datagram answers this process. It also formats and filters
 * hardware addresses, fills the fixed-size text fields of found-device records, decodes tuning
 * values with fallbacks and forms window class names. Multi-byte packet fields are written low
 * byte first, and internetChecksum sums in that same order, so the checksum stored at bytes 2 and
 * 3 matches the packet.
 */
#include "nplink/wire.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace nplink {

const char kStatusRequest[17] = "GET_DEVICE_ID  \n";
const char kResetRequest[17] = "SOFT_RESET     \n";
const char kEndRequest[17] = "QUIT           \n";

// The vendor prefix (OUI) the maker gives its print servers: 02:4B:52, a
// locally administered block ("KR") of our own.
const char kVendorPrefix[9] = "02:4B:52";

namespace {

// Found-device records are 96 bytes each, with the MAC text at byte 32; text fields are 32 bytes,
// and a MAC as text takes 17 characters.
constexpr std::size_t kFoundDeviceSize = 96;
constexpr std::size_t kMacFieldOffset = 32;
constexpr std::size_t kFieldSize = 32;
constexpr std::size_t kMacTextLength = 17;

void putLittle16(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value & 0xFF);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

void putLittle32(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool startsWithIgnoringCase(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (*text == '\0') return false;
        if (std::toupper(static_cast<unsigned char>(*text)) !=
            std::toupper(static_cast<unsigned char>(*prefix)))
            return false;
    }
    return true;
}

bool equalIgnoringCase(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return false;
        // Both strings ended at the same place, so nothing past the terminator is read.
        if (ca == 0) return true;
    }
    return true;
}

}  // namespace

// Adds the bytes as 16-bit words, low byte first, with an odd last byte added alone, then folds
// carries back in and complements; bytes {0x01, 0x02} sum to 0x0201 and give 0xFDFE.
std::uint16_t internetChecksum(const std::uint8_t* data, std::size_t length) {
    std::uint32_t sum = 0;
    std::size_t i = 0;
    for (; i + 1 < length; i += 2) sum += static_cast<std::uint32_t>(data[i] | (data[i + 1] << 8));
    if (i < length) sum += data[i];
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

std::vector<std::uint8_t> searchBroadcastRequest(std::uint32_t tickMs) {
    std::vector<std::uint8_t> packet(kBroadcastLength, 0);
    packet[0] = 8;
    packet[1] = 0;
    packet[4] = 0x01;
    packet[5] = 0x00;
    packet[6] = 0x01;
    packet[7] = 0x00;
    putLittle32(&packet[9], tickMs);
    // Fills bytes 13 to 44 with 0x20 upward, so kBroadcastLength must be at least 45.
    for (int i = 0; i < 32; ++i) packet[13 + i] = static_cast<std::uint8_t>(0x20 + i);
    // The checksum is taken while bytes 2 and 3 are still zero and then written there; any later
    // change to the packet would need it taken again.
    putLittle16(&packet[2], internetChecksum(packet.data(), packet.size()));
    return packet;
}

std::vector<std::uint8_t> verifyEchoRequest(std::uint16_t processId, std::uint16_t attempt,
                                            std::uint32_t tickMs) {
    std::vector<std::uint8_t> packet(kVerifyLength, 0);
    packet[0] = 8;
    packet[1] = 0;
    // This identifier is the one isVerifyAnswer compares in a reply.
    putLittle16(&packet[4], processId);
    putLittle16(&packet[6], attempt);
    putLittle32(&packet[8], tickMs);
    std::memset(&packet[12], 0x45, 32);
    putLittle16(&packet[2], internetChecksum(packet.data(), packet.size()));
    return packet;
}

bool isVerifyAnswer(const std::uint8_t* datagram, std::size_t length, std::uint16_t processId) {
    if (datagram == nullptr || length == 0) return false;
    // The IPv4 header length is the low four bits of the first byte times four, so 0x45 gives 20
    // bytes, and at least 8 more bytes must follow it.
    const std::size_t header = 4u * (datagram[0] & 0x0F);
    if (length < header + 8) return false;
    if (datagram[header] != 0) return false;
    const std::uint16_t identifier =
        static_cast<std::uint16_t>(datagram[header + 4] | (datagram[header + 5] << 8));
    return identifier == processId;
}

std::uint32_t broadcastOf(std::uint32_t address) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &address, 4);
    bytes[3] = 255;
    std::uint32_t result;
    std::memcpy(&result, bytes, 4);
    return result;
}

std::string macText(const std::uint8_t* b) {
    // Six bytes as two hex digits each plus five colons make 17 characters, plus the terminator.
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4],
                  b[5]);
    return text;
}

bool acceptedMac(const char* mac) {
    if (mac == nullptr) return false;
    return startsWithIgnoringCase(mac, "FE:FF:FF:FF") || startsWithIgnoringCase(mac, kVendorPrefix);
}

// list holds count records of kFoundDeviceSize bytes; each MAC field is compared without case,
// stopping at a shared terminator or after 17 characters.
bool macListed(const char* mac, const void* list, std::size_t count) {
    const auto* entries = static_cast<const char*>(list);
    for (std::size_t i = 0; i < count; ++i) {
        const char* field = entries + i * kFoundDeviceSize + kMacFieldOffset;
        if (equalIgnoringCase(mac, field, kMacTextLength)) return true;
    }
    return false;
}

std::string dhcpClientMac(const std::uint8_t* datagram, std::size_t length) {
    // Reads six bytes at offset 28, so at least 34 bytes are needed.
    if (datagram == nullptr || length < 34) return std::string();
    return macText(datagram + 28);
}

void writeDeviceField(char* field, const std::string& text) {
    std::memset(field, 0, kFieldSize);
    // Copies at most 31 bytes so the field always ends in a zero; a 40-character text keeps its
    // first 31.
    std::memcpy(field, text.data(), text.size() < kFieldSize ? text.size() : kFieldSize - 1);
}

std::uint32_t decodeTuning(bool found, const std::uint8_t* bytes, std::size_t length,
                           std::uint32_t fallback) {
    // Reads up to four bytes low first, so {0x10, 0x27} gives 10000; a missing value, more than
    // four bytes or a zero result all give fallback.
    if (!found || length > 4 || bytes == nullptr) return fallback;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < length; ++i)
        value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return value == 0 ? fallback : value;
}

bool acceptedHost(const char* host) {
    if (host == nullptr) return false;
    return std::strlen(host) <= kMaxHostLength;
}

std::uint64_t dhcpListenMs(std::uint32_t listenSeconds, std::uint32_t repeat) {
    // A zero time means 5 seconds and a zero repeat means once, so (0, 3) gives 15000 ms.
    const std::uint64_t seconds = listenSeconds == 0 ? 5 : listenSeconds;
    const std::uint64_t times = repeat == 0 ? 1 : repeat;
    return seconds * times * 1000u;
}

std::string searchClassName(std::uint32_t tick) {
    char name[260];
    // The tick is printed as a signed int, so a tick past INT_MAX shows as negative.
    std::snprintf(name, sizeof name, "%s %d", "NplkSearchClass", static_cast<int>(tick));
    return name;
}

std::string statusClassName(std::uint32_t tick, const char* host, std::uintptr_t address) {
    char name[260];
    // Names differ by host and the low 32 bits of address as well as tick; snprintf cuts a long
    // host so the name fits 259 characters.
    std::snprintf(name, sizeof name, "%s %d %s %x", "NplkStatusClass", static_cast<int>(tick), host,
                  static_cast<unsigned>(address & 0xFFFFFFFFu));
    return name;
}

std::string probeClassName(std::uint32_t tick, const char* host, std::uintptr_t address) {
    char name[260];
    std::snprintf(name, sizeof name, "HTTPCONNECT %d %s %x", static_cast<int>(tick), host,
                  static_cast<unsigned>(address & 0xFFFFFFFFu));
    return name;
}

}  // namespace nplink
