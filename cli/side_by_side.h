// Workers that wait side by side. A printer's conversation spends nearly all
// its time waiting, for a pause to end or for the printer's next bytes, so
// a fleet's workers need not be a thread each: where the platform lets us
// switch stacks (POSIX), they are fibers on one thread per processor, and
// each thread waits for all its fibers' sockets and pauses in one call.
// Elsewhere they are threads. Code that waits asks waitFor and pause, which
// wait the right way in either.
#ifndef PANSET_CLI_SIDE_BY_SIDE_H
#define PANSET_CLI_SIDE_BY_SIDE_H

#include <functional>

namespace panset {
namespace cli {
namespace side_by_side {

// The threads that `workers` workers run on.
int threadsFor(int workers);

// Runs `workers` copies of `work` side by side; returns once all have ended.
// False when this platform runs its workers as threads (the caller starts
// them) or when not one could be started; when only some could, those do
// all the work, since each takes what is left.
bool run(int workers, const std::function<void()>& work);

// Whether the caller is such a worker: its waits go through the thread's
// scheduler (waitFor below) instead of blocking the thread.
bool inWorker();

// Waits up to `ms` for the descriptor to become readable (or writable):
// true when it did, false when the time ran out. Only for a worker.
bool waitFor(int fd, bool writable, int ms);

// A pause of `ms`: a worker's lets the others run, anyone else's sleeps.
void pause(int ms);

}  // namespace side_by_side
}  // namespace cli
}  // namespace panset

#endif
