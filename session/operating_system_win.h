// The operating system as it reports itself, for every front end.
#pragma once

#include "session/operating_system.h"

namespace panset {

// Asks the system for its platform, version and 32-bit layer; false when
// the version cannot be had at all.
bool ReadOperatingSystem(OsDecision& decision);

}  // namespace panset
