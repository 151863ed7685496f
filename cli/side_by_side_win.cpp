// On Windows a fleet's workers are threads: each waits on its own.
#include "cli/side_by_side.h"

#include <windows.h>

namespace panset {
namespace cli {
namespace side_by_side {

int threadsFor(int workers) { return workers; }

bool run(int, const std::function<void()>&) { return false; }

bool inWorker() { return false; }

bool waitFor(int, bool, int) { return false; }

void pause(int ms) { Sleep(static_cast<DWORD>(ms < 0 ? 0 : ms)); }

}  // namespace side_by_side
}  // namespace cli
}  // namespace panset
