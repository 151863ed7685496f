/*
 * Maps a print queue's device URI to the way the panel conversation can reach the printer: a
 * socket URI becomes the LAN way to its host and port, and a parallel port or a file under /dev
 * becomes the device way to that path. Every other URI becomes a refusal whose text says what to
 * name instead. It also tells whether a queue is free for a conversation now, and joins queue
 * names for messages. The refusal text always starts with the shown URI, so each message names the
 * device it is about.
 */
#include "cli/queue_target.h"

#include "cli/printer_jobs.h"
#include "printers/port_rules.h"

namespace panset {
namespace cli {

namespace {

// The backends that reach a printer over the network but carry jobs only,
// and what they are to a person.
struct NetworkBackend {
    const char* scheme;
    const char* what;
};
constexpr NetworkBackend kNetworkBackends[] = {
    {"ipp", "an IPP printer"},
    {"ipps", "an IPP printer (over TLS)"},
    {"http", "an IPP printer"},
    {"https", "an IPP printer (over TLS)"},
    {"lpd", "an LPD queue"},
    {"smb", "a Windows printer share"},
    {"dnssd", "a printer found by DNS-SD"},
    {"mdns", "a printer found by DNS-SD"},
};

// Drops everything from the first '?' on; with no '?' the whole resource comes back, e.g.
// "/dev/lp0?x=1" gives "/dev/lp0".
std::string withoutOptions(const std::string& resource) {
    return resource.substr(0, resource.find('?'));
}

// A QueueWay keeps the Refused kind by default, so only the refusal text needs filling.
QueueWay refused(const DeviceUri& device, const std::string& why) {
    QueueWay way;
    way.refusal = "its device (" + device.shown + ") " + why;
    return way;
}

}  // namespace

QueueWay queueWayOf(const DeviceUri& device) {
    if (!device.valid) return refused(device, "is no URI that can be read");
    const std::string& scheme = device.scheme;
    const std::string path = withoutOptions(device.resource);
    if (scheme == "socket") {
        if (device.host.empty()) return refused(device, "names no host");
        QueueWay way;
        way.kind = QueueWay::Kind::Lan;
        way.host = device.host;
        // A socket URI without a port (port 0 or less) means the raw port 9100.
        way.port = device.port > 0 ? device.port : 9100;
        return way;
    }
    // rfind(x, 0) == 0 is a prefix test: a parallel resource must be an absolute path, and a file
    // resource must lie under /dev/ to count as a device file.
    if ((scheme == "parallel" && path.rfind('/', 0) == 0) ||
        (scheme == "file" && path.rfind("/dev/", 0) == 0)) {
        QueueWay way;
        way.kind = QueueWay::Kind::Device;
        way.path = path;
        return way;
    }
    if (scheme == "usb") {
        return refused(device,
                       "names the printer, not its device file; name the device file instead: "
                       "device:/dev/usb/lpN (see ls /dev/usb)");
    }
    if (scheme == "serial") {
        return refused(device,
                       "is a serial line whose settings the queue keeps; set the line up "
                       "(stty) and name it as device:" +
                           path);
    }
    // Reached only by file URIs outside /dev/, since those under it were taken as devices above.
    if (scheme == "file") {
        return refused(device,
                       "is a file, not a printer; name the printer as lan:ADDRESS or "
                       "device:PATH");
    }
    for (const NetworkBackend& backend : kNetworkBackends) {
        if (scheme != backend.scheme) continue;
        const std::string instead = device.host.empty()
                                        ? std::string("lan:ADDRESS")
                                        : "lan:" + device.host + " or lan:" + device.host + ":PORT";
        return refused(device, std::string("is ") + backend.what +
                                   ", which takes print jobs, not the settings conversation; "
                                   "name the printer's raw port instead: " +
                                   instead);
    }
    // Any scheme not handled above ends here, with the scheme named in the refusal.
    return refused(device, "goes through the " + scheme +
                               " backend, which takes print jobs, not the settings "
                               "conversation; name the printer as lan:ADDRESS or device:PATH");
}

bool queueReady(const PrintQueue& queue, std::string& why) {
    if (queue.state == QueueState::Stopped) {
        std::string reason = queue.stateMessage;
        // The state keywords are joined with ", " only when the queue gave no message; a message,
        // when present, is the whole reason.
        for (const std::string& keyword : queue.stateReasons) {
            if (!queue.stateMessage.empty()) break;
            reason += (reason.empty() ? "" : ", ") + keyword;
        }
        why = "the queue \"" + queue.name +
              "\" is stopped: " + (reason.empty() ? std::string("no reason given") : reason);
        return false;
    }
    // A processing queue with no counted jobs is reported as holding one job, so the message never
    // says "0 jobs".
    if (queue.queuedJobs > 0 || queue.state == QueueState::Processing) {
        const int jobs = queue.queuedJobs > 0 ? queue.queuedJobs : 1;
        why = messageLine(kTextJobsWaiting) + " (" + std::to_string(jobs) +
              (jobs == 1 ? " job" : " jobs") + " in the queue \"" + queue.name + "\")";
        return false;
    }
    return true;
}

std::string queueNames(const std::vector<PrintQueue>& queues) {
    std::string names;
    // Joins with ", " between names; an empty list gives "none" rather than an empty string.
    for (const PrintQueue& queue : queues) names += (names.empty() ? "" : ", ") + queue.name;
    return names.empty() ? std::string("none") : names;
}

}  // namespace cli
}  // namespace panset
