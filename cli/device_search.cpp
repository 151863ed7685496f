/*
 * Finds print servers on the machine's IPv4 networks and asks each one for its identification.
 * searchDevices starts the socket layer and opens an ICMP socket. It sends an echo to every
 * network's broadcast address and waits out the listen time, reading the neighbour table only
 * afterwards. Neighbour rows with an accepted hardware prefix are then checked with rounds of echo
 * requests. Those that answer are sorted by address, and each is asked in its own thread on the
 * device service port. A stop request is checked while waiting and ends the run as Stopped; the
 * parsing helpers are declared in the header as well.
 */
#include "cli/device_search.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

#include "cli/stop_request.h"
#include "nplink/wire.h"

namespace panset {
namespace cli {

namespace {

using Clock = std::chrono::steady_clock;

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A dotted IPv4 text as an address in network byte order (bytes in memory
// in the text's order).
bool dottedValue(const std::string& text, std::uint32_t& address) {
    std::uint8_t bytes[4];
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        // The last part runs to the end of the text, so "1.2.3.4.5" fails: its fourth part "4.5"
        // holds a non-digit.
        const std::size_t end = i < 3 ? text.find('.', from) : text.size();
        if (end == std::string::npos || end == from || end - from > 3) return false;
        int value = 0;
        for (std::size_t k = from; k < end; ++k) {
            if (text[k] < '0' || text[k] > '9') return false;
            value = value * 10 + (text[k] - '0');
        }
        if (value > 255) return false;
        bytes[i] = static_cast<std::uint8_t>(value);
        from = end + 1;
    }
    // The bytes are copied in text order, so the value is in network order on any host; dottedText
    // undoes exactly this copy.
    std::memcpy(&address, bytes, 4);
    return true;
}

std::string dottedText(std::uint32_t address) {
    std::uint8_t b[4];
    std::memcpy(b, &address, 4);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

// Six hex pairs separated by ":" as their bytes.
bool hardwareBytes(const std::string& text, std::uint8_t bytes[6]) {
    // The text must be exactly 17 characters, six pairs and five colons, as in
    // "00:1a:2b:3c:4d:5e"; hex digits of either case are taken.
    if (text.size() != 17) return false;
    for (int i = 0; i < 6; ++i) {
        if (i > 0 && text[3 * i - 1] != ':') return false;
        unsigned value = 0;
        for (int k = 0; k < 2; ++k) {
            const char c =
                static_cast<char>(std::tolower(static_cast<unsigned char>(text[3 * i + k])));
            if (c >= '0' && c <= '9') {
                value = value * 16 + static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value = value * 16 + static_cast<unsigned>(c - 'a' + 10);
            } else {
                return false;
            }
        }
        bytes[i] = static_cast<std::uint8_t>(value);
    }
    return true;
}

// /proc/net/arp's flags: the row is complete.
constexpr unsigned long kArpComplete = 0x2;
constexpr unsigned long kArpEthernet = 0x1;

int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The result is clamped at zero, so a deadline already passed reads as no time left instead of
    // a negative wait.
    return left > 0 ? static_cast<int>(left) : 0;
}

// The 32-bit millisecond tick our echo requests carry.
std::uint32_t tickMs() {
    // The count is cut to 32 bits, so the tick wraps about every 49.7 days (2^32 ms).
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count());
}

// Waits on the socket until `deadline`, in short steps so that a stop
// request is seen; every datagram that arrives goes to `take`. False when
// the run was asked to stop.
bool drainUntil(sockets::Socket s, Clock::time_point deadline,
                const std::function<bool(const std::uint8_t*, std::size_t, std::uint32_t)>& take) {
    // Waiting at most 100 ms per step bounds how late a stop request is noticed.
    constexpr int kStepMs = 100;
    for (;;) {
        if (stopRequested()) return false;
        const int left = msLeft(deadline);
        if (left == 0) return true;
        // A step with nothing to read, like a receive that fails, loops back to check the stop
        // request and the deadline again.
        if (!sockets::waitFor(s, sockets::Wait::Readable, std::min(left, kStepMs))) continue;
        std::uint8_t datagram[1500];
        std::size_t received = 0;
        std::uint32_t from = 0;
        if (sockets::receiveFrom(s, datagram, sizeof datagram, received, from) !=
            sockets::Transfer::Done)
            continue;
        // When take returns true, the wait ends early with success. The broadcast drain passes a
        // take that never does, so it listens for the full time.
        if (take(datagram, received, from)) return true;
    }
}

// Asks one device for its identification on the device service: the status
// request, one reply of at most the reply limit, then the end request.
void identify(FoundDevice& device, int waitMs) {
    // The clock starts before the socket opens, so seconds covers the connection, the request and
    // the reply.
    const auto started = Clock::now();
    std::uint32_t address = 0;
    // The address was written by dottedText, so parsing it back succeeds.
    dottedValue(device.address, address);
    bool noDescriptor = false;
    const sockets::Socket s = sockets::openNonBlocking(noDescriptor);
    if (s == sockets::kNoSocket) {
        device.why = noDescriptor ? "no socket left for the device service"
                                  : "no socket for the device service";
        return;
    }
    const sockets::Connect connect = sockets::startConnect(s, address, nplink::kServicePort);
    // A pending connect gets waitMs to finish, and the send and the reply each wait up to waitMs
    // again, so one device can wait about three times waitMs.
    const bool connected =
        connect == sockets::Connect::Made ||
        (connect == sockets::Connect::Pending && sockets::awaitConnected(s, waitMs));
    if (!connected) {
        device.why = "the device service (TCP " + std::to_string(nplink::kServicePort) +
                     ") took no connection";
    } else {
        std::size_t sent = 0;
        const auto* request = reinterpret_cast<const std::uint8_t*>(nplink::kStatusRequest);
        std::uint8_t reply[nplink::kReplyLimit];
        std::size_t received = 0;
        sockets::Transfer got = sockets::Transfer::Failed;
        // A read is attempted only after the whole request was sent. A short send leaves got as
        // Failed, which is reported as no answer in time.
        if (sockets::waitFor(s, sockets::Wait::Writable, waitMs) &&
            sockets::send(s, request, nplink::kRequestLength, sent) == sockets::Transfer::Done &&
            sent == static_cast<std::size_t>(nplink::kRequestLength) &&
            sockets::waitFor(s, sockets::Wait::Readable, waitMs)) {
            // There is a single receive: a reply that arrives in pieces keeps only what the first
            // read brings, at most kReplyLimit bytes.
            got = sockets::receive(s, reply, sizeof reply, received);
        }
        if (got == sockets::Transfer::Done && received > 0) {
            device.identified = true;
            device.identification = identificationText(reply, received);
            device.model = identifiedModel(device.identification);
            device.profile = profileForModel(device.model);
            const auto* end = reinterpret_cast<const std::uint8_t*>(nplink::kEndRequest);
            // The end request's result is not checked; the socket is closed just after in every
            // case.
            sockets::send(s, end, nplink::kRequestLength, sent);
        } else if (got == sockets::Transfer::Closed || got == sockets::Transfer::Reset) {
            device.why = "the device service closed the connection without an answer";
        } else {
            device.why = "the device service gave no answer within " +
                         std::to_string((waitMs + 999) / 1000) + " s";
        }
    }
    sockets::close(s);
    device.seconds = std::chrono::duration<double>(Clock::now() - started).count();
}

}  // namespace

std::vector<sockets::Neighbour> parseArpTable(const std::string& text) {
    std::vector<sockets::Neighbour> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string ip, type, flags, hardware;
        // Lines with fewer than four fields are skipped. The heading line fails the address check
        // below, since "IP" is no dotted address.
        if (!(fields >> ip >> type >> flags >> hardware)) continue;
        std::uint32_t address = 0;
        if (!dottedValue(ip, address)) continue;
        char* end = nullptr;
        const unsigned long typeValue = std::strtoul(type.c_str(), &end, 16);
        // Type and flags are hex text such as "0x1"; strtoul with base 16 accepts the 0x prefix,
        // and any text left after the number drops the row.
        if (*end != '\0' || typeValue != kArpEthernet) continue;
        const unsigned long flagValue = std::strtoul(flags.c_str(), &end, 16);
        if (*end != '\0' || (flagValue & kArpComplete) == 0) continue;
        std::uint8_t bytes[6];
        if (!hardwareBytes(hardware, bytes)) continue;
        // The MAC text is rebuilt by nplink::macText from the parsed bytes, so its form follows
        // that function, not the table.
        rows.push_back({address, nplink::macText(bytes)});
    }
    return rows;
}

std::string identificationText(const std::uint8_t* bytes, std::size_t count) {
    // An IEEE 1284 device ID starts with its length, the two bytes included,
    // big-endian.
    std::size_t first = 0;
    // The first two bytes are dropped only when, read big-endian, they equal the whole count. A
    // 20-byte reply starting 0x00 0x14 loses them; any other start keeps every byte.
    if (count >= 2 && ((std::size_t{bytes[0]} << 8) | bytes[1]) == count) first = 2;
    std::string text;
    for (std::size_t i = first; i < count; ++i) {
        const std::uint8_t c = bytes[i];
        // Tabs and line ends become blanks, so the trim below also removes them at either end.
        if (c == '\r' || c == '\n' || c == '\t') {
            text += ' ';
        } else {
            text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
        }
    }
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return std::string();
    // A reply of only blanks, tabs or line ends gives an empty text.
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

std::string identifiedModel(const std::string& identification) {
    std::size_t from = 0;
    // Fields are split on ';', and the key before a field's first ':' is trimmed and lowercased;
    // the first MDL or MODEL field wins. For example, "MFG:X; mdl : TR5100 ;" gives "TR5100".
    while (from < identification.size()) {
        std::size_t end = identification.find(';', from);
        if (end == std::string::npos) end = identification.size();
        const std::string field = identification.substr(from, end - from);
        const std::size_t colon = field.find(':');
        if (colon != std::string::npos) {
            std::string key = field.substr(0, colon);
            key.erase(0, key.find_first_not_of(' '));
            // For a key of only blanks, the first erase empties it; find_last_not_of then gives
            // npos, and npos + 1 wraps to 0, so this erase removes nothing.
            key.erase(key.find_last_not_of(' ') + 1);
            key = lower(key);
            if (key == "mdl" || key == "model") {
                std::string value = field.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                value.erase(value.find_last_not_of(' ') + 1);
                return value;
            }
        }
        from = end + 1;
    }
    return std::string();
}

const ModelProfile* profileForModel(const std::string& model) {
    if (model.empty()) return nullptr;
    const std::string wanted = lower(model);
    // A driver name matches on what follows its first blank, with case ignored: a driver "Maker
    // TR5100" serves the model "tr5100", and a name with no blank never matches. The first profile
    // in allProfiles order wins.
    for (const ModelProfile* profile : allProfiles()) {
        for (const NamedCode& driver : profile->driverNames) {
            const std::string name = lower(driver.name);
            const std::size_t blank = name.find(' ');
            if (blank != std::string::npos && name.substr(blank + 1) == wanted) return profile;
        }
    }
    return nullptr;
}

bool isEchoReply(sockets::IcmpKind kind, const std::uint8_t* datagram, std::size_t length,
                 std::uint16_t identifier) {
    if (kind == sockets::IcmpKind::Raw) return nplink::isVerifyAnswer(datagram, length, identifier);
    // The system delivers to a datagram socket only the replies to its own
    // identifier, which it wrote into all our requests itself: the reply to
    // the verification is told from a late one to the broadcast by the
    // request's data, which a reply carries back.
    if (datagram == nullptr || length < nplink::kVerifyLength || datagram[0] != 0) return false;
    const std::vector<std::uint8_t> request = nplink::verifyEchoRequest(0, 0, 0);
    return std::equal(request.begin() + 12, request.end(), datagram + 12);
}

SearchResult searchDevices(const SearchOptions& options,
                           const std::function<void(const std::string&)>& say) {
    SearchResult result;
    if (!sockets::startup()) {
        result.error = "the network layer cannot be started";
        return result;
    }
    // Its destructor runs sockets::cleanup on every return below, once startup has succeeded.
    struct NetworkLayer {
        ~NetworkLayer() { sockets::cleanup(); }
    } networkLayer;
    sockets::Socket icmp = sockets::kNoSocket;
    sockets::IcmpKind kind = sockets::IcmpKind::Raw;
    std::string error;
    switch (sockets::openIcmp(icmp, kind, error)) {
        case sockets::IcmpOpen::Opened:
            break;
        case sockets::IcmpOpen::Refused:
            result.outcome = SearchOutcome::NoIcmp;
            result.error = sockets::icmpRefusedAdvice();
            return result;
        case sockets::IcmpOpen::Failed:
            result.error = "no ICMP socket: " + error;
            return result;
    }
    // Closes the ICMP socket on every way out of the function, including the early returns.
    struct Closer {
        sockets::Socket s;
        ~Closer() { sockets::close(s); }
    } closer{icmp};

    // The broadcast: its answers only fill the neighbour table.
    std::vector<sockets::LocalNetwork> networks;
    if (!sockets::localNetworks(networks, error)) {
        result.error = "the machine's networks cannot be listed: " + error;
        return result;
    }
    const std::vector<std::uint8_t> broadcast = nplink::searchBroadcastRequest(tickMs());
    for (const sockets::LocalNetwork& network : networks) {
        if (sockets::sendTo(icmp, network.broadcast, broadcast.data(), broadcast.size()) ==
            sockets::Transfer::Done) {
            // networks counts only the broadcasts that went out; a failed send is told through
            // say, and the search goes on.
            ++result.networks;
        } else {
            say("the search could not reach the network of " + dottedText(network.address));
        }
    }
    if (networks.empty()) say("no IPv4 network with broadcasts; only known neighbours are asked");
    const auto listened = Clock::now() + std::chrono::milliseconds(options.waitMs);
    // Datagrams arriving now are read and thrown away; the drain only waits out options.waitMs, or
    // ends the run as Stopped.
    if (!drainUntil(icmp, listened,
                    [](const std::uint8_t*, std::size_t, std::uint32_t) { return false; })) {
        result.outcome = SearchOutcome::Stopped;
        return result;
    }

    // The neighbours whose hardware address carries an accepted prefix, once
    // each.
    std::vector<sockets::Neighbour> rows;
    if (!sockets::neighbours(rows, error)) {
        result.error = "the neighbour table cannot be read: " + error;
        return result;
    }
    std::vector<sockets::Neighbour> candidates;
    for (const sockets::Neighbour& row : rows) {
        // Only rows whose MAC acceptedMac allows are kept, and a later row for an address already
        // kept is dropped, keeping the first row's MAC.
        if (!nplink::acceptedMac(row.mac.c_str())) continue;
        const bool seen =
            std::any_of(candidates.begin(), candidates.end(),
                        [&](const sockets::Neighbour& c) { return c.address == row.address; });
        if (!seen) candidates.push_back(row);
    }

    // The verification echo, to every candidate at once: each attempt sends
    // to those that have not answered yet and waits for their replies.
    const std::uint16_t identifier = sockets::processIdentifier();
    std::vector<bool> answered(candidates.size(), false);
    // Each attempt sends, with the attempt number as its sequence, only to candidates still
    // silent, then waits echoWaitMs (by default three attempts of 1000 ms). With no candidates,
    // all_of is true at once and no echo is sent.
    for (int attempt = 0; attempt < options.echoAttempts; ++attempt) {
        if (std::all_of(answered.begin(), answered.end(), [](bool a) { return a; })) break;
        const std::vector<std::uint8_t> request =
            nplink::verifyEchoRequest(identifier, static_cast<std::uint16_t>(attempt), tickMs());
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (!answered[i]) {
                sockets::sendTo(icmp, candidates[i].address, request.data(), request.size());
            }
        }
        const auto attemptEnds = Clock::now() + std::chrono::milliseconds(options.echoWaitMs);
        const bool going = drainUntil(
            icmp, attemptEnds,
            [&](const std::uint8_t* datagram, std::size_t length, std::uint32_t from) {
                if (!isEchoReply(kind, datagram, length, identifier)) return false;
                for (std::size_t i = 0; i < candidates.size(); ++i) {
                    // A reply from an address that is not a candidate marks nothing.
                    if (candidates[i].address == from) answered[i] = true;
                }
                return std::all_of(answered.begin(), answered.end(), [](bool a) { return a; });
            });
        if (!going) {
            result.outcome = SearchOutcome::Stopped;
            return result;
        }
    }

    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!answered[i]) continue;
        FoundDevice device;
        device.address = dottedText(candidates[i].address);
        device.mac = candidates[i].mac;
        result.devices.push_back(device);
    }
    std::sort(result.devices.begin(), result.devices.end(),
              [](const FoundDevice& a, const FoundDevice& b) {
                  std::uint32_t x = 0, y = 0;
                  dottedValue(a.address, x);
                  dottedValue(b.address, y);
                  std::uint8_t ax[4], by[4];
                  std::memcpy(ax, &x, 4);
                  std::memcpy(by, &y, 4);
                  return std::lexicographical_compare(ax, ax + 4, by, by + 4);
              });

    // Every device's identification, all at once.
    std::vector<std::thread> asking;
    for (FoundDevice& device : result.devices) {
        // Each thread writes only its own FoundDevice, and result.devices is not resized until
        // every join, so the references stay valid.
        asking.emplace_back([&device, &options] { identify(device, options.serviceWaitMs); });
    }
    for (std::thread& thread : asking) thread.join();
    // identify does not check for a stop, so every thread runs to its end; a stop seen afterwards
    // still marks the run Stopped, with the devices kept.
    result.outcome = stopRequested() ? SearchOutcome::Stopped : SearchOutcome::Ran;
    return result;
}

}  // namespace cli
}  // namespace panset
