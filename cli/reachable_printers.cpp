/*
 * Builds the list of targets this machine can reach: print queues whose device URI queueWayOf
 * accepts, as cups:QUEUE, then spooler printers, as printer:NAME. Queues are read only when queue
 * targets are available, and a failed queue listing is the only way to return false.
 */
#include "cli/reachable_printers.h"
#include "cli/targets.h"

#include "cli/queue_target.h"
#include "cli/spooler_target.h"

namespace panset {
namespace cli {

bool listReachablePrinters(std::vector<ReachablePrinter>& printers, std::string& error) {
    printers.clear();
    if (queueTargetsAvailable()) {
        std::vector<PrintQueue> queues;
        // Any answer other than Found ends the listing with false; the list was cleared above, so
        // it is left empty.
        if (listQueues(queues, error) != QueueAnswer::Found) return false;
        for (const PrintQueue& queue : queues) {
            // Queues whose device gives no way of ours are left out rather than listed with their
            // refusal.
            if (queueWayOf(queue.device).kind == QueueWay::Kind::Refused) continue;
            printers.push_back({"cups:" + queue.name, queue.device.shown});
        }
    }
    for (const SpoolerListing& printer : listSpoolerPrinters()) {
        printers.push_back({"printer:" + printer.name, printer.port});
    }
    return true;
}

}  // namespace cli
}  // namespace panset
