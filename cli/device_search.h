// pansetctl discover: the print servers on the machine's networks, found as
// nplink's device search finds them. An echo request goes to the broadcast
// address of every network; after the listen time the neighbour table is
// read, the rows whose hardware address carries one of the two accepted
// prefixes are verified with an echo of their own, and every device that
// answers is asked for its identification on the device service (TCP 9200).
// Written once over the socket calls of the platform (cli/socket_calls.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli/socket_calls.h"
#include "settings/profile.h"

namespace panset {
namespace cli {

// The rows of the Linux neighbour table as /proc/net/arp shows it: complete
// Ethernet rows only (an incomplete row has no hardware address yet); the
// heading and lines that are no row are passed over.
std::vector<sockets::Neighbour> parseArpTable(const std::string& text);

// The printable text of a device service's reply: a leading IEEE 1284
// length is dropped, bytes outside printable ASCII become "?", blanks and
// line ends at either end are dropped.
std::string identificationText(const std::uint8_t* bytes, std::size_t count);
// The model an identification names: the value of its MDL (or MODEL) field,
// as in "MFG:Korvent;MDL:TR5100Ace;"; empty when it names none.
std::string identifiedModel(const std::string& identification);
// The profile whose printers carry that model name (a driver's name without
// the maker, case ignored); null for a model none of the five serves.
const ModelProfile* profileForModel(const std::string& model);

// Whether an ICMP datagram as the socket handed it over is the echo reply to
// our verification request (for a raw socket: carrying our identifier).
bool isEchoReply(sockets::IcmpKind kind, const std::uint8_t* datagram, std::size_t length,
                 std::uint16_t identifier);

struct SearchOptions {
    int waitMs = 4000;         // listen time after the broadcasts
    int echoWaitMs = 1000;     // one attempt of the verification echo
    int echoAttempts = 3;      // attempts of the verification echo
    int serviceWaitMs = 4000;  // the device service's connection, and its reply
};

// A device that answered the verification echo.
struct FoundDevice {
    std::string address;  // dotted
    std::string mac;      // MAC text
    // The device service answered, with this text.
    bool identified = false;
    std::string identification;
    std::string why;                        // why there is no identification
    std::string model;                      // the identification's model name
    const ModelProfile* profile = nullptr;  // the program for that model
    double seconds = 0;                     // the identification's time
};

enum class SearchOutcome { Ran, NoIcmp, Failed, Stopped };

struct SearchResult {
    SearchOutcome outcome = SearchOutcome::Failed;
    std::string error;                 // NoIcmp and Failed
    int networks = 0;                  // networks the broadcast went to
    std::vector<FoundDevice> devices;  // by address
};

// Runs the whole search; `say` gets a line per step worth telling.
SearchResult searchDevices(const SearchOptions& options,
                           const std::function<void(const std::string&)>& say);

}  // namespace cli
}  // namespace panset
