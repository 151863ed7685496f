// The portable pieces of pansetctl discover: the Linux neighbour table as
// text, the device service's identification and the model it names, and
// the echo replies as the two kinds of ICMP socket hand them over. The
// search itself runs in network namespaces (discover_lan.sh).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cli/device_search.h"
#include "nplink/wire.h"
#include "tools/simprinters/device_service.h"

namespace panset {
namespace {

using cli::identificationText;
using cli::identifiedModel;
using cli::isEchoReply;
using cli::parseArpTable;
using cli::profileForModel;
using cli::sockets::IcmpKind;

std::string dotted(std::uint32_t address) {
    std::uint8_t b[4];
    std::memcpy(b, &address, 4);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
           std::to_string(b[3]);
}

TEST(DeviceSearch, ArpTableGivesCompleteEthernetRowsWithMacTextInCapitals) {
    const std::string table =
        "IP address       HW type     Flags       HW address            Mask     Device\n"
        "10.77.1.2        0x1         0x2         fe:ff:ff:ff:00:01     *        dsa\n"
        "10.77.3.2        0x1         0x6         02:4b:52:00:00:03     *        dsc\n"
        // An address still being resolved: no hardware address yet.
        "10.77.4.2        0x1         0x0         00:00:00:00:00:00     *        dsd\n"
        // Not Ethernet: another kind of hardware address.
        "10.77.5.2        0x20        0x2         fe:ff:ff:ff:00:05:00:00  *     ib0\n"
        "10.77.6.2        0x1         0x2         fe:ff:ff:ff:00        *        dsf\n"
        "10.77.7.256      0x1         0x2         fe:ff:ff:ff:00:07     *        dsg\n"
        "10.77.8.2        0x1         0x2         fe-ff-ff-ff-00-08     *        dsh\n"
        "garbage\n"
        "\n"
        "192.168.0.9      0x1         0x2         00:1A:2b:3C:4d:5E     *        eth0";
    const auto rows = parseArpTable(table);
    std::vector<std::string> got;
    for (const auto& row : rows) got.push_back(dotted(row.address) + " " + row.mac);
    EXPECT_EQ(
        got, (std::vector<std::string>{"10.77.1.2 FE:FF:FF:FF:00:01", "10.77.3.2 02:4B:52:00:00:03",
                                       "192.168.0.9 00:1A:2B:3C:4D:5E"}));
    EXPECT_TRUE(parseArpTable("").empty());
}

TEST(DeviceSearch, IdentificationNamesTheModelAndItsProgram) {
    const struct {
        const char* identification;
        const char* model;    // what the identification names
        const char* program;  // "" for none of ours
    } cases[] = {
        {"MFG:Korvent;CMD:DPL24C+,XL24E,ESC/P2;MDL:TR5100Ace;CLS:PRINTER;", "TR5100Ace",
         "PANSETA2"},
        {"MFG:Korvent;MDL:TR5300Ace;", "TR5300Ace", "PANSETB2"},
        // The network variants of the Ace printers.
        {"MFG:Korvent;MDL:TR5100AceN;", "TR5100AceN", "PANSETA2"},
        {"MDL:TR5300ACEN", "TR5300ACEN", "PANSETB2"},
        // Field names and models in any case, blanks around them.
        {"mfg:korvent; mdl : tr2950+ ;cls:printer", "tr2950+", "PANSET"},
        {"MFG:Korvent;MODEL:TR2850+;", "TR2850+", "PANSET"},
        // The older printers are not taken for the Ace ones, nor the other way.
        {"MDL:TR5300;", "TR5300", "PANSETB1"},
        {"MDL:TR5100;", "TR5100", "PANSETA1"},
        {"MDL:TR5100Ac;", "TR5100Ac", ""},
        // A program's name is no printer model; another maker's printer.
        {"MDL:PANSETA2;", "PANSETA2", ""},
        {"MFG:Other;CMD:ESC/P;MDL:LX-300;", "LX-300", ""},
        // No model field at all (CMDL is not MDL).
        {"MFG:Korvent;CMD:ESC/P2;CLS:PRINTER;", "", ""},
        {"CMDL:TR5100;", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identification);
        EXPECT_EQ(identifiedModel(c.identification), c.model);
        const ModelProfile* profile = profileForModel(identifiedModel(c.identification));
        EXPECT_EQ(profile != nullptr ? profile->programStem : std::string(), c.program);
    }
}

TEST(DeviceSearch, EveryModelsPrintServerIdentifiesAsItsProgram) {
    // The device service stand-in and the search agree on every model.
    for (const ModelProfile* profile : allProfiles()) {
        SCOPED_TRACE(profile->programStem);
        EXPECT_EQ(profileForModel(identifiedModel(deviceIdentification(*profile))), profile);
    }
}

TEST(DeviceSearch, IdentificationTextIsPrintable) {
    const struct {
        std::vector<std::uint8_t> reply;
        const char* text;
    } cases[] = {
        {{'M', 'D', 'L', ':', 'X', ';', '\r', '\n'}, "MDL:X;"},
        {{' ', 'A', '\t', 'B', 0x00, 0xC3, 0xA9, 0x7F, 'C', '\n', '\n'}, "A B????C"},
        {{'\r', '\n', ' '}, ""},
        // The length IEEE 1284 puts first (the two bytes included), and two
        // bytes that are not that length.
        {{0x00, 0x0A, 'M', 'D', 'L', ':', 'T', 'R', '5', '3'}, "MDL:TR53"},
        {{0x00, 0x0B, 'M', 'D', 'L', ':', 'T', 'R', '5', '3'}, "??MDL:TR53"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(identificationText(c.reply.data(), c.reply.size()), c.text);
    }
}

// An echo reply as a raw socket hands it over: an IP header of `headerWords`
// 32-bit words, then the ICMP message.
std::vector<std::uint8_t> rawDatagram(int headerWords, std::uint8_t type, std::uint16_t id) {
    std::vector<std::uint8_t> datagram(static_cast<std::size_t>(headerWords) * 4 + 44, 0);
    datagram[0] = static_cast<std::uint8_t>(0x40 | headerWords);
    const std::size_t h = static_cast<std::size_t>(headerWords) * 4;
    datagram[h] = type;
    datagram[h + 4] = static_cast<std::uint8_t>(id & 0xFF);
    datagram[h + 5] = static_cast<std::uint8_t>(id >> 8);
    return datagram;
}

// The echo reply to a request, as a datagram socket hands it over: the
// request with type 0.
std::vector<std::uint8_t> reply(std::vector<std::uint8_t> request) {
    request[0] = 0;
    return request;
}

TEST(DeviceSearch, EchoRepliesAreTakenAsEachKindOfSocketDeliversThem) {
    constexpr std::uint16_t kOurs = 0x1234;
    std::vector<std::uint8_t> cutShort = reply(nplink::verifyEchoRequest(0x7777, 2, 9));
    cutShort.resize(40);
    const struct {
        const char* what;
        IcmpKind kind;
        std::vector<std::uint8_t> datagram;
        bool answer;
    } cases[] = {
        {"raw: our reply", IcmpKind::Raw, rawDatagram(5, 0, kOurs), true},
        {"raw: our reply after IP options", IcmpKind::Raw, rawDatagram(7, 0, kOurs), true},
        {"raw: another process's reply", IcmpKind::Raw, rawDatagram(5, 0, 0x3412), false},
        {"raw: the reply to the broadcast", IcmpKind::Raw, rawDatagram(5, 0, 1), false},
        {"raw: an echo request", IcmpKind::Raw, rawDatagram(5, 8, kOurs), false},
        {"raw: unreachable", IcmpKind::Raw, rawDatagram(5, 3, kOurs), false},
        {"raw: cut short", IcmpKind::Raw, {0x45, 0, 0, 0}, false},
        // The system wrote its own identifier into the request and delivers
        // only the replies to it.
        {"datagram: the reply", IcmpKind::Datagram, reply(nplink::verifyEchoRequest(0x7777, 2, 9)),
         true},
        {"datagram: a late reply to the broadcast", IcmpKind::Datagram,
         reply(nplink::searchBroadcastRequest(9)), false},
        {"datagram: an echo request", IcmpKind::Datagram, nplink::verifyEchoRequest(kOurs, 0, 0),
         false},
        {"datagram: cut short", IcmpKind::Datagram, cutShort, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isEchoReply(c.kind, c.datagram.data(), c.datagram.size(), kOurs), c.answer)
            << c.what;
    }
}

}  // namespace
}  // namespace panset
