// The kinds of target a Windows system reaches: the spooler's printers.
#include "cli/targets.h"

namespace panset {
namespace cli {

bool spoolerTargetsAvailable() { return true; }
bool deviceTargetsAvailable() { return false; }
bool queueTargetsAvailable() { return false; }

}  // namespace cli
}  // namespace panset
