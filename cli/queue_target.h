// What a cups:QUEUE target makes of its queue: the way its device URI
// names (a raw socket becomes the LAN way to that address, a printer's
// device file the device way; the other backends carry print jobs only,
// not the panel conversation), and whether the queue can take a
// conversation now (as the programs check a spooler printer: no job in it,
// not stopped).
#pragma once

#include <string>
#include <vector>

#include "cli/print_queues.h"

namespace panset {
namespace cli {

struct QueueWay {
    enum class Kind { Lan, Device, Refused };
    Kind kind = Kind::Refused;
    std::string host;  // Lan: the host of socket://HOST[:PORT]
    int port = 9100;
    std::string path;     // Device: the device file
    std::string refusal;  // Refused: why, and what to name instead
};
QueueWay queueWayOf(const DeviceUri& device);

// True when the queue is idle, not stopped and holds no job; otherwise
// `why`, one line: the scheduler's reason for a stopped queue, the
// programs' words for jobs waiting.
bool queueReady(const PrintQueue& queue, std::string& why);

// The queue names as a message lists them: "a, b, c", or "none".
std::string queueNames(const std::vector<PrintQueue>& queues);

}  // namespace cli
}  // namespace panset
