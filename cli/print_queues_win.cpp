// Windows has its spooler (printer:NAME), not CUPS: no cups:QUEUE targets
// (the parser refuses them) and no queues to list.
#include "cli/print_queues.h"

namespace panset {
namespace cli {

std::string printSystemName() { return "none"; }

QueueAnswer lookUpQueue(const std::string&, PrintQueue&, std::string& error) {
    error = "cups:QUEUE targets are for Linux; name the printer as printer:NAME";
    return QueueAnswer::NotReached;
}

QueueAnswer listQueues(std::vector<PrintQueue>& queues, std::string&) {
    queues.clear();
    return QueueAnswer::Found;
}

}  // namespace cli
}  // namespace panset
