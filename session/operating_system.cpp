/*
 * Maps the platform, major version and 32-bit layer to the spooler and naming choices.
 */
#include "session/operating_system.h"

namespace panset {

OsDecision classifyOperatingSystem(bool isNt, unsigned major, bool wow64) {
    if (!isNt || major <= 4) return {false, false};
    // On major version 5, global names are used only under the 32-bit layer.
    if (major == 5) return {true, wow64};
    return {true, true};
}

}  // namespace panset
