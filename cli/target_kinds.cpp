// The kinds of target a Linux system reaches: devices and print queues,
// no Windows spooler.
#include "cli/targets.h"

namespace panset {
namespace cli {

bool spoolerTargetsAvailable() { return false; }
bool deviceTargetsAvailable() { return true; }
bool queueTargetsAvailable() { return true; }

}  // namespace cli
}  // namespace panset
