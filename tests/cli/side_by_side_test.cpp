// A fleet's workers share a few threads: one that waits must let the others
// of its thread run, or a worker could wait for what a neighbour on its own
// thread has still to do.
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cli/side_by_side.h"

namespace panset {
namespace {

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int ends[2];
        if (::pipe(ends) == 0) {
            read = ends[0];
            write = ends[1];
        }
    }
    ~Pipe() {
        ::close(read);
        ::close(write);
    }
};

// A ring: each worker pauses, writes to the next one's pipe and then waits
// for its own, which the one before it writes. Far more workers than
// threads, so most wait for a worker of their own thread.
TEST(SideBySide, AWaitingWorkerLetsTheOthersOfItsThreadRun) {
    constexpr int kWorkers = 64;
    std::vector<Pipe> pipes(kWorkers);
    std::atomic<int> tickets{0};
    std::atomic<int> heard{0};
    std::atomic<int> waitedOutside{0};
    const bool ran = cli::side_by_side::run(kWorkers, [&] {
        if (!cli::side_by_side::inWorker()) ++waitedOutside;
        const int me = tickets++;
        cli::side_by_side::pause(20);
        const char byte = 'x';
        ASSERT_EQ(::write(pipes[(me + 1) % kWorkers].write, &byte, 1), 1);
        if (cli::side_by_side::waitFor(pipes[me].read, false, 10000)) ++heard;
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(tickets.load(), kWorkers);
    EXPECT_EQ(heard.load(), kWorkers);
    EXPECT_EQ(waitedOutside.load(), 0);
}

// What a single wait gives back, in a worker and outside one.
TEST(SideBySide, AWaitEndsWithWhatTheDescriptorDidOrWithItsBound) {
    struct Case {
        const char* name;
        bool writable;      // wait to write instead of to read
        bool bytesWaiting;  // a byte is in the pipe before the wait
        int ms;
        bool ready;
    };
    const Case cases[] = {
        {"nothing to read within the bound", false, false, 50, false},
        {"a byte to read", false, true, 5000, true},
        {"an empty pipe takes bytes", true, false, 5000, true},
        {"no time at all, nothing to read", false, false, 0, false},
        {"no time at all, a byte to read", false, true, 0, true},
    };
    for (const Case& c : cases) {
        for (const bool inWorker : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (inWorker ? " (worker)" : " (thread)"));
            Pipe pipe;
            if (c.bytesWaiting) {
                ASSERT_EQ(::write(pipe.write, "x", 1), 1);
            }
            const int fd = c.writable ? pipe.write : pipe.read;
            bool ready = !c.ready;
            if (inWorker) {
                ASSERT_TRUE(cli::side_by_side::run(
                    1, [&] { ready = cli::side_by_side::waitFor(fd, c.writable, c.ms); }));
            } else {
                ready = cli::side_by_side::waitFor(fd, c.writable, c.ms);
            }
            EXPECT_EQ(ready, c.ready);
        }
    }
}

// A descriptor stays watched between waits. What it does after a wait has
// ended by its bound must not end the worker's next pause early, and a
// descriptor closed and its number given to a new one is watched anew.
TEST(SideBySide, ADescriptorReadyAfterItsWaitEndedWakesNobody) {
    using Clock = std::chrono::steady_clock;
    bool firstWait = true;
    bool secondWait = false;
    bool reusedWait = false;
    Clock::duration paused{};
    ASSERT_TRUE(cli::side_by_side::run(1, [&] {
        auto pipe = std::make_unique<Pipe>();
        firstWait = cli::side_by_side::waitFor(pipe->read, false, 20);
        ASSERT_EQ(::write(pipe->write, "x", 1), 1);  // ready now, with nobody waiting
        const auto start = Clock::now();
        cli::side_by_side::pause(200);
        paused = Clock::now() - start;
        secondWait = cli::side_by_side::waitFor(pipe->read, false, 5000);
        const int number = pipe->read;
        pipe.reset();
        pipe = std::make_unique<Pipe>();
        ASSERT_EQ(::write(pipe->write, "y", 1), 1);
        reusedWait = cli::side_by_side::waitFor(pipe->read, false, 5000);
        EXPECT_TRUE(pipe->read == number || pipe->write == number);  // the number came back
    }));
    EXPECT_FALSE(firstWait);
    EXPECT_GE(paused, std::chrono::milliseconds(200));
    EXPECT_TRUE(secondWait);
    EXPECT_TRUE(reusedWait);
}

}  // namespace
}  // namespace panset
