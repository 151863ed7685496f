// 1000 open/write/read/close cycles of nplink's port channel leave no
// handles and no memory behind.
#include <winsock2.h>
#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "support/nplink_client.h"
#include "tools/printserver/print_server.h"

namespace {

struct Usage {
    DWORD handles = 0;
    DWORD openHandles = 0;
    SIZE_T privateBytes = 0;
};

Usage usage() {
    Usage u;
    GetProcessHandleCount(GetCurrentProcess(), &u.handles);
    // Where the system keeps no count, count the handle values that are
    // open: sockets, semaphores and threads all live in that table.
    for (std::uintptr_t value = 4; value < 0x40000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++u.openHandles;
    }
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        u.privateBytes = counters.PagefileUsage;
    return u;
}

// One cycle as the programs run it; false when a step failed.
bool cycle(const nptest::Nplink& np, int number) {
    const NpHandle port = np.openPort("127.0.0.51");
    if (port == NP_INVALID_HANDLE) return false;
    char message[64];
    std::snprintf(message, sizeof message, "cycle %06d ", number);
    const int length = static_cast<int>(std::strlen(message));
    DWORD written = 0;
    bool ok =
        np.writePort(port, message, length, &written) == 1 && written == static_cast<DWORD>(length);
    char reply[64];
    int got = 0;
    while (ok && got < length) {
        int received = 0;
        ok = np.readPort(port, reply + got, length - got, &received) == 1 && received > 0;
        got += received;
    }
    ok = ok && std::memcmp(reply, message, static_cast<std::size_t>(length)) == 0;
    return np.closePort(port) == 1 && ok;
}

// More than `slack` handles more than `before`: a handle left by every
// cycle, or by every few, would be hundreds.
bool grew(const Usage& before, const Usage& after, DWORD slack = 8) {
    return after.handles > before.handles + slack ||  // 0 where the count is not kept
           after.openHandles > before.openHandles + slack;
}

void report(const char* what, std::uint64_t took, const Usage& before, const Usage& after) {
    std::printf(
        "%s in %llu ms; handles %lu -> %lu; open handles %lu -> %lu;"
        " private bytes %llu -> %llu\n",
        what, static_cast<unsigned long long>(took), before.handles, after.handles,
        before.openHandles, after.openHandles, static_cast<unsigned long long>(before.privateBytes),
        static_cast<unsigned long long>(after.privateBytes));
}

// Runs `count` cycles on `threads` threads (each close waits its grace, so
// cycles overlap); returns the number that failed.
int runCycles(const nptest::Nplink& np, int first, int count, int threads) {
    std::atomic<int> next{first};
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int n = next++; n < first + count; n = next++) {
                if (!cycle(np, n)) ++failed;
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    return failed.load();
}

// The usage once `connections` have ended at the server: every close has
// run its course by then, while the system's own worker threads may still be
// winding down, so the count gets a while to settle back (a leak never does).
Usage settledUsage(printserver::Server& server, int connections, const Usage& before) {
    WCHECK(server.waitDataConnectionsEnded(connections, 10000));
    Usage after = usage();
    for (int wait = 0; wait < 40 && grew(before, after); ++wait) {
        Sleep(250);
        after = usage();
    }
    return after;
}

void cyclesLeaveNothingBehind(const nptest::Nplink& np) {
    nptest::setTuning(2, 2, 2);

    printserver::Options options;
    options.address = "127.0.0.51";
    options.data = printserver::DataMode::Echo;
    options.serveStatus = false;
    options.lifetimeMs = 250000;
    printserver::Server server(options);
    WCHECK(server.start());

    const int threads = 25;
    WCHECK_EQ(runCycles(np, 0, 100, threads), 0);  // warm-up: pools and caches settle
    Sleep(500);
    const Usage before = usage();
    const std::uint64_t start = nptest::nowMs();
    WCHECK_EQ(runCycles(np, 100, 1000, threads), 0);
    const std::uint64_t took = nptest::nowMs() - start;
    int expected = 1100;
    Usage after = settledUsage(server, expected, before);
    report("1000 cycles", took, before, after);
    if (grew(before, after)) {
        // The system's own pools may have grown under a loaded machine's
        // longer waits: by a handle or two per cycle running at once at
        // most, and to a size where they stay, while a leak grows again
        // with every batch. The next batch tells which.
        const Usage first = after;
        const std::uint64_t again = nptest::nowMs();
        WCHECK_EQ(runCycles(np, expected, 1000, threads), 0);
        const std::uint64_t tookAgain = nptest::nowMs() - again;
        expected += 1000;
        after = settledUsage(server, expected, first);
        report("1000 more cycles", tookAgain, first, after);
        WCHECK(!grew(first, after));
        WCHECK(!grew(before, after, static_cast<DWORD>(2 * threads)));
    }
    WCHECK(before.openHandles > 0);
    WCHECK(after.privateBytes <= before.privateBytes + 2 * 1024 * 1024);
    WCHECK_EQ(server.record().dataConnections, expected);

    server.stop();
}

}  // namespace

int main() { return nptest::runWithNplink({cyclesLeaveNothingBehind}); }
