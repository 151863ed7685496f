// Packets, texts and tuning arithmetic of the device services.
#include "nplink/wire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nplink/lan_channel.h"

namespace {

using nplink::internetChecksum;

std::uint16_t little16(const std::vector<std::uint8_t>& p, std::size_t at) {
    return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8));
}

TEST(InternetChecksum, HandComputedWords) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::uint16_t expected;
    };
    const Case cases[] = {
        // 0x0008 + 0x0000 + 0x0001 + 0x0001 = 0x000A
        {{0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00}, 0xFFF5},
        // odd length: the last byte is the low byte of a word, 0x0201 + 0x0003
        {{0x01, 0x02, 0x03}, 0xFDFB},
        // carries fold back: 0xFFFF + 0xFFFF + 0x0002 = 0x20000 -> 0x0002
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00}, 0xFFFD},
        {{}, 0xFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(internetChecksum(c.bytes.data(), c.bytes.size()), c.expected)
            << "length " << c.bytes.size();
    }
}

TEST(SearchPackets, BroadcastRequestLayout) {
    const std::vector<std::uint8_t> p = nplink::searchBroadcastRequest(0x12345678);
    ASSERT_EQ(p.size(), 45u);
    EXPECT_EQ(p[0], 8);
    EXPECT_EQ(p[1], 0);
    // The expected checksum depends on the tick passed above, so changing 0x12345678 changes this
    // value while the zero-sum check at the end still holds.
    EXPECT_EQ(little16(p, 2), 0x608A);  // worked out by hand for this tick
    EXPECT_EQ(p[4], 0x01);
    EXPECT_EQ(p[5], 0x00);
    EXPECT_EQ(p[6], 0x01);
    EXPECT_EQ(p[7], 0x00);
    EXPECT_EQ(p[9], 0x78);
    EXPECT_EQ(p[12], 0x12);
    // The payload counts up from 0x20, so byte 44, the last one, is 0x3F.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(p[13 + i], 0x20 + i);
    // A receiver that sums the message with its checksum in place gets 0.
    EXPECT_EQ(internetChecksum(p.data(), p.size()), 0);
}

// The verify request is 44 bytes. The identifier and sequence are written low byte first at 4 and
// 6, the tick fills 8..11, and 32 bytes of 0x45 fill 12..43.
TEST(SearchPackets, VerifyRequestLayout) {
    const std::vector<std::uint8_t> p = nplink::verifyEchoRequest(0x1234, 2, 0x12345678);
    ASSERT_EQ(p.size(), 44u);
    EXPECT_EQ(p[0], 8);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(little16(p, 2), 0x30C1);
    EXPECT_EQ(little16(p, 4), 0x1234);
    EXPECT_EQ(little16(p, 6), 2);
    EXPECT_EQ(p[8], 0x78);
    EXPECT_EQ(p[11], 0x12);
    for (int i = 12; i < 44; ++i) EXPECT_EQ(p[i], 0x45);
    EXPECT_EQ(internetChecksum(p.data(), p.size()), 0);
}

// Builds a received datagram whose header length is the low nibble of the first byte times 4: 0x45
// gives 20 bytes and 0x47 gives 28 (options). The ICMP type and identifier are placed after that
// header, so the parser must honour the length nibble.
std::vector<std::uint8_t> ipDatagram(std::uint8_t versionAndLength, std::uint8_t type,
                                     std::uint16_t identifier, std::size_t icmpBytes = 44) {
    const std::size_t header = 4u * (versionAndLength & 0x0F);
    std::vector<std::uint8_t> d(header + icmpBytes, 0);
    d[0] = versionAndLength;
    d[header] = type;
    d[header + 4] = static_cast<std::uint8_t>(identifier & 0xFF);
    d[header + 5] = static_cast<std::uint8_t>(identifier >> 8);
    return d;
}

// isVerifyAnswer accepts only type 0 carrying the caller's identifier, and it needs header + 8
// bytes. With 0x45 that means 28 bytes: 27 are refused and 28 accepted.
TEST(SearchPackets, AnswerTest) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> datagram;
        bool answer;
    };
    const Case cases[] = {
        {"echo reply with our id", ipDatagram(0x45, 0, 0xBEEF), true},
        {"reply after IP options", ipDatagram(0x47, 0, 0xBEEF), true},
        {"reply of another process", ipDatagram(0x45, 0, 0xBEEE), false},
        {"our own echo request", ipDatagram(0x45, 8, 0xBEEF), false},
        {"unreachable message", ipDatagram(0x45, 3, 0xBEEF), false},
        {"shorter than header + 8", ipDatagram(0x45, 0, 0xBEEF, 7), false},
        {"exactly header + 8", ipDatagram(0x45, 0, 0xBEEF, 8), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nplink::isVerifyAnswer(c.datagram.data(), c.datagram.size(), 0xBEEF), c.answer)
            << c.what;
    }
    // A null pointer with zero length must be refused, not read.
    EXPECT_FALSE(nplink::isVerifyAnswer(nullptr, 0, 0xBEEF));
}

// The address is handled in memory byte order, and memcpy keeps the check independent of host
// endianness. Only the fourth byte becomes 255, whatever the netmask.
TEST(SearchPackets, BroadcastAddressReplacesLastByte) {
    const std::uint8_t local[4] = {192, 168, 7, 17};
    std::uint32_t address;
    std::memcpy(&address, local, 4);
    const std::uint32_t broadcast = nplink::broadcastOf(address);
    std::uint8_t bytes[4];
    std::memcpy(bytes, &broadcast, 4);
    EXPECT_EQ(bytes[0], 192);
    EXPECT_EQ(bytes[1], 168);
    EXPECT_EQ(bytes[2], 7);
    EXPECT_EQ(bytes[3], 255);
}

// Each byte is written as two upper-case hex digits joined by colons, so 0x0A becomes "0A" and
// 0x01 becomes "01".
TEST(MacTexts, Formatting) {
    const std::uint8_t mac[6] = {0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x0A};
    EXPECT_EQ(nplink::macText(mac), "FE:FF:FF:FF:01:0A");
}

// acceptedMac takes texts that begin with FE:FF:FF:FF or 02:4B:52 in either letter case. A near
// miss in any prefix byte, a text shorter than the prefix, an empty text or null are all refused.
TEST(MacTexts, AcceptedPrefixes) {
    struct Case {
        const char* mac;
        bool accepted;
    };
    const Case cases[] = {
        {"FE:FF:FF:FF:00:01", true},  {"fe:ff:ff:ff:ab:cd", true}, {"FE:FF:FF:FE:00:01", false},
        {"02:4B:52:10:20:30", true},  {"02:4b:52:10:20:30", true}, {"02:4B:53:10:20:30", false},
        {"00:11:22:33:44:55", false}, {"FE:FF:FF", false},         {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(nplink::acceptedMac(c.mac), c.accepted) << c.mac;
    EXPECT_FALSE(nplink::acceptedMac(nullptr));
}

// macListed is handed an array of this struct, so its three 32-byte fields must match the 96-byte
// device entries it walks, mac at offset 32.
struct Entry {
    char address[32];
    char mac[32];
    char unused[32];
};
static_assert(sizeof(Entry) == 96, "a FoundDevice entry is 96 bytes");

// macListed compares without regard to case and looks only at the first count entries. The third
// entry is found with count 3 but not with count 2, and count 0 never finds anything.
TEST(MacTexts, ListedAmongTheCountedEntries) {
    Entry list[3] = {};
    std::strcpy(list[0].mac, "FE:FF:FF:FF:00:01");
    std::strcpy(list[1].mac, "02:4b:52:aa:bb:cc");
    std::strcpy(list[2].mac, "FE:FF:FF:FF:00:09");
    struct Case {
        const char* mac;
        std::size_t count;
        bool listed;
    };
    const Case cases[] = {
        {"FE:FF:FF:FF:00:01", 3, true},
        {"02:4B:52:AA:BB:CC", 3, true},  // case ignored
        {"FE:FF:FF:FF:00:02", 3, false},
        {"FE:FF:FF:FF:00:09", 2, false},  // beyond the counted entries
        {"FE:FF:FF:FF:00:09", 3, true},
        {"FE:FF:FF:FF:00:01", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nplink::macListed(c.mac, list, c.count), c.listed) << c.mac << " " << c.count;
    }
}

// The client hardware address sits at offset 28 of a BOOTP/DHCP request and is formatted upper
// case. Reading it needs 28 + 6 = 34 bytes, so a 33-byte buffer gives an empty text.
TEST(MacTexts, DhcpClientAddress) {
    std::vector<std::uint8_t> request(300, 0);
    request[0] = 1;  // BOOTREQUEST
    const std::uint8_t chaddr[6] = {0xfe, 0xff, 0xff, 0xff, 0x12, 0x34};
    std::memcpy(&request[28], chaddr, 6);
    EXPECT_EQ(nplink::dhcpClientMac(request.data(), request.size()), "FE:FF:FF:FF:12:34");
    EXPECT_EQ(nplink::dhcpClientMac(request.data(), 34), "FE:FF:FF:FF:12:34");
    EXPECT_EQ(nplink::dhcpClientMac(request.data(), 33), "");
}

// The field is pre-filled with 'x' so any byte left unwritten would show. A 40-character value is
// cut to 31 characters, leaving room for the terminator in 32.
TEST(MacTexts, DeviceFieldIsZeroFilled) {
    char field[32];
    std::memset(field, 'x', sizeof field);
    nplink::writeDeviceField(field, "10.0.0.1");
    EXPECT_STREQ(field, "10.0.0.1");
    for (std::size_t i = 8; i < 32; ++i) EXPECT_EQ(field[i], 0) << i;
    nplink::writeDeviceField(field, std::string(40, 'a'));
    EXPECT_EQ(std::strlen(field), 31u);
}

// decodeTuning assembles one to four found bytes low byte first, so 0x10,0x27 gives 0x2710 =
// 10000. Missing, empty, longer-than-four and zero values fall back to the default passed in, here
// 4.
TEST(Tuning, RegistryValueDecoding) {
    struct Case {
        const char* what;
        bool found;
        std::vector<std::uint8_t> bytes;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"missing", false, {}, 4},
        {"dword 3", true, {3, 0, 0, 0}, 3},
        {"dword 0 gives the default", true, {0, 0, 0, 0}, 4},
        {"large dword", true, {0x10, 0x27, 0, 0}, 10000},
        {"two bytes, little-endian", true, {0x05, 0x01}, 0x0105},
        {"text \"3\" taken as bytes", true, {'3', 0}, 0x33},
        {"longer than four bytes", true, {1, 0, 0, 0, 0}, 4},
        {"empty value", true, {}, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nplink::decodeTuning(c.found, c.bytes.data(), c.bytes.size(), 4), c.expected)
            << c.what;
    }
}

// The timeout is time × retry × 1000 in 64 bits: 4 × 2 gives 8000, and 100000 × 100000 × 1000 =
// 1e13 would not fit in 32 bits.
TEST(Tuning, ChannelTimeout) {
    struct Case {
        std::uint32_t time;
        std::uint32_t retry;
        std::uint64_t expectedMs;
    };
    const Case cases[] = {
        {4, 2, 8000}, {1, 3, 3000}, {100000, 100000, 10000000000000ull},  // no 32-bit overflow
    };
    for (const Case& c : cases) {
        nplink::LanChannel channel;
        channel.timeSeconds = c.time;
        channel.retryCount = c.retry;
        EXPECT_EQ(nplink::channelTimeoutMs(channel), c.expectedMs) << c.time << "x" << c.retry;
    }
}

// The retry count is read as a signed int and negatives give 0. 0x80000000 is INT_MIN and so
// yields 0, while 0x7FFFFFFF passes through.
TEST(Tuning, ConnectAttemptsTakeRetryAsSigned) {
    EXPECT_EQ(nplink::connectAttempts(2), 2);
    EXPECT_EQ(nplink::connectAttempts(0), 0);
    EXPECT_EQ(nplink::connectAttempts(0x80000000u), 0);
    EXPECT_EQ(nplink::connectAttempts(0x7FFFFFFFu), 0x7FFFFFFF);
}

// Zero seconds means 5 and zero repeats means 1, then seconds × repeat × 1000. That gives 0,0 →
// 5000, 2,0 → 2000, 0,3 → 15000 and 2,3 → 6000.
TEST(Tuning, DhcpListenTime) {
    struct Case {
        std::uint32_t seconds;
        std::uint32_t repeat;
        std::uint64_t expectedMs;
    };
    const Case cases[] = {{0, 0, 5000}, {2, 0, 2000}, {0, 3, 15000}, {2, 3, 6000}};
    for (const Case& c : cases) {
        EXPECT_EQ(nplink::dhcpListenMs(c.seconds, c.repeat), c.expectedMs)
            << c.seconds << "x" << c.repeat;
    }
}

// Hosts up to 35 characters are accepted, and 36 is the first length refused.
TEST(Hosts, LengthLimit) {
    EXPECT_FALSE(nplink::acceptedHost(nullptr));
    EXPECT_TRUE(nplink::acceptedHost("127.0.0.1"));
    EXPECT_TRUE(nplink::acceptedHost(std::string(35, 'h').c_str()));
    EXPECT_FALSE(nplink::acceptedHost(std::string(36, 'h').c_str()));
}

// The search name prints its number as signed decimal, so 0x80000000 shows as -2147483648. The
// status and probe names print their last number in lower-case hex.
TEST(WindowClasses, Names) {
    EXPECT_EQ(nplink::searchClassName(1234), "NplkSearchClass 1234");
    EXPECT_EQ(nplink::searchClassName(0x80000000u), "NplkSearchClass -2147483648");
    EXPECT_EQ(nplink::statusClassName(7, "10.0.0.2", 0x1234ABCD),
              "NplkStatusClass 7 10.0.0.2 1234abcd");
    EXPECT_EQ(nplink::probeClassName(7, "printer", static_cast<std::uintptr_t>(0xABCDEF01)),
              "HTTPCONNECT 7 printer abcdef01");
}

}  // namespace
