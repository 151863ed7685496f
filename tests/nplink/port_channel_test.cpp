// The port channel's open, read, write and close loops against a scripted
// socket and a clock that only moves when the channel pauses.
#include "nplink/lan_channel.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nplink::ChannelIo;
using nplink::LanChannel;

// The error the cases use for a reset connection. readPort returns 0 with it as the outcome, while
// a peer close returns 1.
constexpr int kReset = 10054;

// One scripted socket result: a count, or -1 with an error.
struct Step {
    // A count of zero or more is a result. A count of -1 is a failure, and error is what the call
    // reports.
    int count;
    int error;
};

// A ChannelIo whose socket calls each take the next scripted result from a queue, with a default
// once the queue is empty. Its clock moves only inside waitConnected, waitSocket and pause. It
// records calls as events, send sizes and waits, and flags whether the channel's busy counters and
// gates were held when a call or a pause happened.
class FakeIo : public ChannelIo {
  public:
    std::deque<Step> receives;  // when empty: would block
    std::deque<Step> sends;     // when empty: everything is taken
    std::deque<Step> connects;  // when empty: would block
    std::deque<int> waits;      // when empty: the second passes
    std::deque<bool> sockets;   // when empty: a socket is made
    int closeError = 0;

    // Each socket wait takes one entry. If the entry is shorter than the requested wait, the wait
    // ends early at that time, like data arriving.
    std::deque<std::uint32_t> readyAfter;  // when empty: a socket wait runs its full time

    std::vector<int> sendSizes;
    std::vector<std::uint32_t> pauses;       // every wait, blind or on the socket, in order
    std::vector<std::uint32_t> socketWaits;  // the waits on the socket asked for
    int blindPauses = 0;                     // pauses that do not look at the socket
    std::vector<std::string> events;
    std::function<void()> onPause;
    // Unsigned 32-bit, so adding past the top wraps modulo 2^32, which is what the wrap test
    // relies on.
    std::uint32_t clock = 1000;  // wraps as the system's tick does
    int openSockets = 0;
    int socketsMade = 0;
    // When set, send, receive and each pause read the channel's busy counters to set the flags
    // below.
    LanChannel* channel = nullptr;  // flags seen during calls
    // The two call flags start true and are cleared by any call that sees its counter at 0.
    // busyDuringPause starts false and is set by any pause that sees either counter non-zero.
    bool busyDuringReceive = true;
    bool busyDuringSend = true;
    bool busyDuringPause = false;
    int gatesHeld = 0;
    bool gateHeldDuringPause = false;

    std::intptr_t openStream(int& error) override {
        // A scripted false makes socket creation fail with kNoSocket and an error, so no socket is
        // counted.
        const bool made = sockets.empty() ? true : pop(sockets);
        if (!made) {
            error = 10055;
            return nplink::kNoSocket;
        }
        ++openSockets;
        ++socketsMade;
        events.push_back("socket");
        // Handles are 101, 102 and so on, one per socket made, distinct from the fixture's preset
        // 42.
        return 100 + socketsMade;
    }
    int setNonBlocking(std::intptr_t, int&) override { return 0; }
    int startConnect(std::intptr_t, std::uint32_t, std::uint16_t port, int& error) override {
        events.push_back("connect " + std::to_string(port));
        // By default a connect is still in progress, so waitConnected must report the result.
        const Step step = connects.empty() ? Step{-1, nplink::kWouldBlock} : pop(connects);
        if (step.count < 0) error = step.error;
        return step.count < 0 ? -1 : 0;
    }
    // Advances the clock by the whole wait but not through elapse, so connect waits never appear
    // in pauses. A result of 0 means not yet, a positive result means connected, and a negative
    // one is a failure.
    int waitConnected(std::intptr_t, std::uint32_t waitMs, int& error) override {
        clock += waitMs;
        const int result = waits.empty() ? 0 : pop(waits);
        if (result < 0) error = 10022;
        return result;
    }
    int send(std::intptr_t, const char*, int length, int& error) override {
        // The channel's sendBusy must be non-zero for every send, or the flag is cleared.
        if (channel != nullptr && channel->sendBusy.load() == 0) busyDuringSend = false;
        sendSizes.push_back(length);
        // By default the whole length is taken. A scripted count larger than the length is cut to
        // the length.
        const Step step = sends.empty() ? Step{length, 0} : pop(sends);
        if (step.count < 0) {
            error = step.error;
            return -1;
        }
        return step.count < length ? step.count : length;
    }
    int receive(std::intptr_t, char* buffer, int size, int& error) override {
        if (channel != nullptr && channel->receiveBusy.load() == 0) busyDuringReceive = false;
        events.push_back("receive");
        const Step step = receives.empty() ? Step{-1, nplink::kWouldBlock} : pop(receives);
        if (step.count < 0) {
            error = step.error;
            return -1;
        }
        const int count = step.count < size ? step.count : size;
        // Fills the buffer with 'a' to 'z' repeating. The tests look only at counts, never at the
        // content.
        for (int i = 0; i < count; ++i) buffer[i] = static_cast<char>('a' + i % 26);
        return count;
    }
    void shutdownSending(std::intptr_t) override { events.push_back("shutdown send"); }
    void shutdownBoth(std::intptr_t) override { events.push_back("shutdown both"); }
    // The socket is counted closed even when the close fails, so openSockets counts sockets never
    // passed to close.
    int closeSocket(std::intptr_t, int& error) override {
        --openSockets;
        events.push_back("close");
        if (closeError != 0) {
            error = closeError;
            return -1;
        }
        return 0;
    }
    // Gates are the C strings defined below, so events name the gate taken or given.
    void takeGate(void* gate) override {
        ++gatesHeld;
        events.push_back(std::string("take ") + static_cast<const char*>(gate));
    }
    void giveGate(void* gate) override {
        --gatesHeld;
        events.push_back(std::string("give ") + static_cast<const char*>(gate));
    }
    std::uint32_t nowMs() override { return clock; }
    // Records the requested time, then elapses the shorter of it and the next readyAfter entry.
    // Asking for 100 ms with 7 queued moves the clock by 7.
    void waitSocket(std::intptr_t, nplink::SocketWait, std::uint32_t ms) override {
        socketWaits.push_back(ms);
        if (!readyAfter.empty()) {
            const std::uint32_t ready = pop(readyAfter);
            if (ready < ms) ms = ready;
        }
        elapse(ms);
    }
    // Counted apart from socket waits, so a test can require that a loop never pauses blindly.
    void pause(std::uint32_t ms) override {
        ++blindPauses;
        elapse(ms);
    }
    // The flags are checked before the clock moves. onPause runs last, after the clock has moved,
    // so a test can change the channel mid-loop, for example setting closing or clearing
    // receiveBusy.
    void elapse(std::uint32_t ms) {
        if (channel != nullptr &&
            (channel->receiveBusy.load() != 0 || channel->sendBusy.load() != 0))
            busyDuringPause = true;
        if (gatesHeld != 0) gateHeldDuringPause = true;
        pauses.push_back(ms);
        clock += ms;
        if (onPause) onPause();
    }

  private:
    // Takes the front item. The callers check that the queue is not empty first.
    template <typename T>
    static T pop(std::deque<T>& queue) {
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

// Non-const arrays, because the channel's gates are passed to takeGate and giveGate as void*.
char kReceiveGate[] = "receiveGate";
char kSendGate[] = "sendGate";

// A channel that starts with socket 42, so it counts as open. The time-out is timeSeconds ×
// retryCount seconds: the default 4 and 2 give 8000 ms, as the read time-out test checks.
struct Fixture {
    LanChannel channel;
    FakeIo io;
    explicit Fixture(std::uint32_t time = 4, std::uint32_t retry = 2, std::uint32_t cycles = 1) {
        channel.timeSeconds = time;
        channel.retryCount = retry;
        channel.openCycles = cycles;
        channel.socket = 42;
        channel.receiveGate = kReceiveGate;
        channel.sendGate = kSendGate;
        io.channel = &channel;
    }
};

std::vector<std::uint32_t> repeated(std::uint32_t value, std::size_t times) {
    return std::vector<std::uint32_t>(times, value);
}

// ---- reads -------------------------------------------------------------------

TEST(ReadPort, ReturnsAsSoonAsDataIsThere) {
    // Two would-blocks, then 5 bytes: the read returns at once after two 100 ms socket waits, with
    // outcome 0, receiveBusy released, and no busy counter or gate held during the waits.
    Fixture f;
    f.io.receives = {{-1, nplink::kWouldBlock}, {-1, nplink::kWouldBlock}, {5, 0}};
    char buffer[64];
    int received = -1;
    EXPECT_EQ(nplink::readPort(f.channel, f.io, buffer, sizeof buffer, &received), 1);
    EXPECT_EQ(received, 5);
    EXPECT_EQ(f.channel.outcome, 0);
    EXPECT_EQ(f.io.pauses, repeated(100, 2));
    EXPECT_EQ(f.channel.receiveBusy.load(), 0);
    EXPECT_TRUE(f.io.busyDuringReceive);
    EXPECT_FALSE(f.io.busyDuringPause);
    EXPECT_FALSE(f.io.gateHeldDuringPause);
}

TEST(ReadPort, SilentPrinterTimesOutAsAReadOfNoBytes) {
    struct Case {
        std::uint32_t time;
        std::uint32_t retry;
        std::uint64_t timeoutMs;
    };
    const Case cases[] = {{4, 2, 8000}, {1, 3, 3000}, {1, 1, 1000}};
    for (const Case& c : cases) {
        Fixture f(c.time, c.retry);
        char buffer[16];
        int received = -1;
        f.channel.outcome = 10054;  // left from an earlier call
        const std::uint64_t start = f.io.clock;
        EXPECT_EQ(nplink::readPort(f.channel, f.io, buffer, sizeof buffer, &received), 1);
        // A time-out counts as a successful read of zero bytes. It shows only in outcome, which
        // replaces the stale value.
        EXPECT_EQ(received, 0);
        EXPECT_EQ(f.channel.outcome, nplink::kTimedOut);
        const std::uint64_t waited = f.io.clock - start;
        // Within one 100 ms cycle past T: 4 × 2 = 8000 ms, 1 × 3 = 3000 ms, 1 × 1 = 1000 ms.
        EXPECT_GE(waited, c.timeoutMs);
        EXPECT_LT(waited, c.timeoutMs + 100) << c.time << "x" << c.retry;
    }
}

TEST(ReadPort, PeerClosedAndErrors) {
    struct Case {
        const char* what;
        Step step;
        int result;
        int outcome;
    };
    // A peer close, a receive of 0, succeeds with no bytes and outcome 0. A reset fails with its
    // error as outcome. Neither case pauses.
    const Case cases[] = {
        {"peer closed its side", {0, 0}, 1, 0},
        {"connection reset", {-1, kReset}, 0, kReset},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.io.receives = {c.step};
        char buffer[16];
        int received = 0;
        EXPECT_EQ(nplink::readPort(f.channel, f.io, buffer, sizeof buffer, &received), c.result)
            << c.what;
        EXPECT_EQ(received, 0) << c.what;
        EXPECT_EQ(f.channel.outcome, c.outcome) << c.what;
        EXPECT_TRUE(f.io.pauses.empty()) << c.what;
    }
}

TEST(ReadPort, StopsWhenTheChannelIsBeingClosed) {
    Fixture f;
    char buffer[16];
    int received = 0;
    // Closing is set before the call, so readPort returns 0 with kOutcomeClosing without
    // receiving.
    f.channel.closing = 1;
    EXPECT_EQ(nplink::readPort(f.channel, f.io, buffer, sizeof buffer, &received), 0);
    EXPECT_EQ(f.channel.outcome, nplink::kOutcomeClosing);
    EXPECT_TRUE(f.io.events.empty());  // nothing received

    Fixture g;
    // onPause runs after each pause, so closing is set as the third pause ends.
    g.io.onPause = [&g] {
        if (g.io.pauses.size() == 3) g.channel.closing = 1;
    };
    EXPECT_EQ(nplink::readPort(g.channel, g.io, buffer, sizeof buffer, &received), 0);
    EXPECT_EQ(g.channel.outcome, nplink::kOutcomeClosing);
    EXPECT_EQ(g.io.pauses.size(), 3u);  // left at the first look after the close began
    // The busy counter is released on the closing exit too.
    EXPECT_EQ(g.channel.receiveBusy.load(), 0);
}

TEST(RecvPort, MakesOneAttempt) {
    struct Case {
        const char* what;
        Step step;
        int result;
        int received;
        int outcome;
    };
    // Exactly one receive and no waits. Unlike readPort, "nothing yet" returns 0 with outcome 0
    // and no bytes, and an error puts its code in outcome.
    const Case cases[] = {
        {"data", {7, 0}, 1, 7, 0},
        {"peer closed", {0, 0}, 1, 0, 0},
        {"nothing yet", {-1, nplink::kWouldBlock}, 0, 0, 0},
        {"error", {-1, kReset}, 0, 0, kReset},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.io.receives = {c.step};
        // A value no case expects, so each case shows that outcome is overwritten.
        f.channel.outcome = 99;
        char buffer[16];
        int received = 0;
        EXPECT_EQ(nplink::recvPort(f.channel, f.io, buffer, sizeof buffer, &received), c.result)
            << c.what;
        EXPECT_EQ(received, c.received) << c.what;
        EXPECT_EQ(f.channel.outcome, c.outcome) << c.what;
        EXPECT_TRUE(f.io.pauses.empty()) << c.what;
        EXPECT_EQ(f.channel.receiveBusy.load(), 0) << c.what;
    }
    // Closing makes recvPort return 0 without receiving. It sets outcome to 0, not to
    // kOutcomeClosing as readPort does.
    Fixture closing;
    closing.channel.closing = 1;
    char buffer[4];
    int received = 0;
    EXPECT_EQ(nplink::recvPort(closing.channel, closing.io, buffer, sizeof buffer, &received), 0);
    EXPECT_EQ(closing.channel.outcome, 0);
    EXPECT_TRUE(closing.io.events.empty());
}

// The loops wait on the socket, not for a fixed pause: data is taken as soon
// as it is there, and early wake-ups never stretch a time-out.
TEST(ChannelWaits, EachCycleWaitsOnTheSocketUpToTheRemainingTime) {
    struct Case {
        std::uint64_t elapsed;
        std::uint64_t timeout;
        std::uint32_t wait;
    };
    // The wait is min(100, timeout - elapsed), and 0 once elapsed reaches or passes the time-out.
    // For example, 7950 of 8000 gives 50.
    const Case cases[] = {
        {0, 8000, 100}, {7950, 8000, 50}, {7999, 8000, 1}, {8000, 8000, 0}, {9000, 8000, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(nplink::cycleWaitMs(c.elapsed, c.timeout), c.wait) << c.elapsed;
}

TEST(ChannelWaits, ReadTakesDataTheMomentTheSocketIsReadable) {
    Fixture f;
    f.io.receives = {{-1, nplink::kWouldBlock}, {-1, nplink::kWouldBlock}, {12, 0}};
    f.io.readyAfter = {100, 7};  // the data comes 7 ms into the second wait
    char buffer[64];
    int received = 0;
    const std::uint64_t start = f.io.clock;
    EXPECT_EQ(nplink::readPort(f.channel, f.io, buffer, sizeof buffer, &received), 1);
    EXPECT_EQ(received, 12);
    // 100 ms of the first wait plus 7 of the second, with no blind pauses.
    EXPECT_EQ(f.io.clock - start, 107u);
    EXPECT_EQ(f.io.blindPauses, 0);
}

TEST(ChannelWaits, EarlyWakeUpsDoNotStretchTheTimeouts) {
    // Read: T = 1 s; two wake-ups with nothing to read shift the cycles, the
    // last wait is cut to what is left of T.
    Fixture r(1, 1);
    // The waits end at 30 and 30 ms, then 100 ms cycles: 60 + 9 × 100 = 960, so the last wait is
    // cut to the 40 ms left of T.
    r.io.readyAfter = {30, 30};
    char buffer[16];
    int received = 5;
    const std::uint64_t readStart = r.io.clock;
    EXPECT_EQ(nplink::readPort(r.channel, r.io, buffer, sizeof buffer, &received), 1);
    EXPECT_EQ(received, 0);
    EXPECT_EQ(r.channel.outcome, nplink::kTimedOut);
    EXPECT_EQ(r.io.clock - readStart, 1000u);
    // Shows the deadline is measured from the read's start, not counted in cycles.
    EXPECT_EQ(r.io.socketWaits.back(), 40u);

    // Write: a printer that never takes a byte, the socket waking early.
    Fixture w(1, 1);
    for (int i = 0; i < 100; ++i) w.io.sends.push_back({-1, nplink::kWouldBlock});
    // The first wait ends at 30 ms, then 30 + 9 × 100 = 930, so the last wait is 70 ms.
    w.io.readyAfter = {30};
    const std::vector<char> data(10, 'x');
    std::uint32_t written = 9;
    const std::uint64_t writeStart = w.io.clock;
    EXPECT_EQ(nplink::writePort(w.channel, w.io, data.data(), 10, &written), 0);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(w.channel.outcome, nplink::kTimedOut);
    EXPECT_EQ(w.io.clock - writeStart, 1000u);
    // The write's last wait is also cut to what is left of T, so the total is exactly 1000 ms.
    EXPECT_EQ(w.io.socketWaits.back(), 70u);
    EXPECT_EQ(w.io.blindPauses, 0);
}

TEST(ChannelWaits, DrainEndsWhenThePrinterClosesNotAtTheNextPoll) {
    Fixture f;
    f.io.receives = {{-1, nplink::kWouldBlock}, {0, 0}};
    // After the grace, a receive would block. The socket wait ends 15 ms in, and the next receive
    // reads 0, which ends the drain.
    f.io.readyAfter = {15};
    const std::uint64_t start = f.io.clock;
    EXPECT_EQ(nplink::closePort(f.channel, f.io), 1);
    EXPECT_EQ(f.io.clock - start, 515u);  // the grace, then 15 ms until the printer closed
    EXPECT_EQ(f.io.socketWaits, (std::vector<std::uint32_t>{100}));
}

// The tick wraps every 49.7 days: a time-out that starts just before the wrap
// still lasts its time (an end tick computed as start + T would have passed
// at once, or never come).
TEST(ChannelWaits, TimeOutsLastTheirTimeAcrossTheWrapOfTheTick) {
    enum class Loop { Read, Write, Drain };
    struct Case {
        Loop loop;
        std::uint32_t startTick;
    };
    const Case cases[] = {
        {Loop::Read, 0xFFFFFFFFu - 50},    {Loop::Read, 0xFFFFFFFFu - 2999},
        {Loop::Read, 0xFFFFFFFFu},         {Loop::Write, 0xFFFFFFFFu - 50},
        {Loop::Write, 0xFFFFFFFFu - 2999}, {Loop::Drain, 0xFFFFFFFFu - 50},
        {Loop::Drain, 0xFFFFFFFFu - 1999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "loop " << static_cast<int>(c.loop) << " from tick " << c.startTick);
        // Every start tick wraps the 32-bit clock inside the 3 s time-out, and -2999 and -1999 put
        // the wrap near the end of the wait.
        Fixture f(1, 3);  // T = 3 s
        std::uint64_t passed = 0;
        f.io.onPause = [&f, &passed] {
            passed += f.io.pauses.back();
            // A loop that never sees its time-out would spin for ever.
            if (passed > 60000) throw std::runtime_error("the loop outlived its time-out");
        };
        // Set after the fixture is built and before the call, so the loop's start tick is this
        // value.
        f.io.clock = c.startTick;
        if (c.loop == Loop::Read) {
            char buffer[16];
            int received = -1;
            EXPECT_EQ(nplink::readPort(f.channel, f.io, buffer, sizeof buffer, &received), 1);
            EXPECT_EQ(f.channel.outcome, nplink::kTimedOut);
        } else if (c.loop == Loop::Write) {
            for (int i = 0; i < 100; ++i) f.io.sends.push_back({-1, nplink::kWouldBlock});
            const std::vector<char> data(10, 'x');
            std::uint32_t written = 0;
            EXPECT_EQ(nplink::writePort(f.channel, f.io, data.data(), 10, &written), 0);
            EXPECT_EQ(f.channel.outcome, nplink::kTimedOut);
        } else {
            // A grace of 0, so only the drain counts towards passed.
            EXPECT_EQ(nplink::closePort(f.channel, f.io, 0), 1);
        }
        // passed adds up every pause and socket wait. Exactly 3000 ms means the deadline neither
        // passed at once nor slipped at the wrap.
        EXPECT_EQ(passed, 3000u);
    }
}

// ---- writes ------------------------------------------------------------------

TEST(WritePort, CutsLongDataIntoChunks) {
    Fixture f;
    const std::vector<char> data(40000, 'x');
    std::uint32_t written = 0;
    EXPECT_EQ(nplink::writePort(f.channel, f.io, data.data(), 40000, &written), 1);
    // 16384-byte chunks: 40000 = 2 × 16384 + 7232.
    EXPECT_EQ(f.io.sendSizes, (std::vector<int>{16384, 16384, 7232}));
    EXPECT_EQ(written, 40000u);
    EXPECT_EQ(f.channel.totalWritten, 40000u);
    EXPECT_TRUE(f.io.busyDuringSend);
    EXPECT_EQ(f.channel.sendBusy.load(), 0);

    // A zero-length write succeeds, calls send zero times, and leaves totalWritten as it was.
    EXPECT_EQ(nplink::writePort(f.channel, f.io, data.data(), 0, &written), 1);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(f.io.sendSizes.size(), 3u);  // nothing sent for 0 bytes
    EXPECT_EQ(f.channel.totalWritten, 40000u);
}

TEST(WritePort, PartialSendsContinueWhereTheyStopped) {
    Fixture f;
    // The first 16384-byte send takes 10000, the remaining 6384 would block, then goes through,
    // and the final 3616 completes 20000.
    f.io.sends = {{10000, 0}, {-1, nplink::kWouldBlock}, {6384, 0}};
    const std::vector<char> data(20000, 'x');
    std::uint32_t written = 0;
    EXPECT_EQ(nplink::writePort(f.channel, f.io, data.data(), 20000, &written), 1);
    // A retry after a partial send offers only the rest of that chunk, not a full new chunk.
    EXPECT_EQ(f.io.sendSizes, (std::vector<int>{16384, 6384, 6384, 3616}));
    EXPECT_EQ(written, 20000u);
    EXPECT_FALSE(f.io.busyDuringPause);
    EXPECT_FALSE(f.io.gateHeldDuringPause);
}

TEST(WritePort, PrinterThatStopsTakingDataEndsTheWriteAfterTheTimeout) {
    Fixture f(1, 3);
    std::uint32_t written = 0;
    const std::vector<char> small(100, 'x');
    // A first write succeeds, so totalWritten holds 100 before the failing write.
    ASSERT_EQ(nplink::writePort(f.channel, f.io, small.data(), 100, &written), 1);
    f.io.sends = {{5000, 0}};
    for (int i = 0; i < 1000; ++i) f.io.sends.push_back({-1, nplink::kWouldBlock});
    const std::vector<char> data(40000, 'x');
    const std::uint64_t start = f.io.clock;
    EXPECT_EQ(nplink::writePort(f.channel, f.io, data.data(), 40000, &written), 0);
    // written reports the 5000 bytes taken, even though the call fails.
    EXPECT_EQ(written, 5000u);
    EXPECT_EQ(f.channel.outcome, nplink::kTimedOut);
    EXPECT_EQ(f.channel.totalWritten, 100u);  // a failed write does not count
    EXPECT_GE(f.io.clock - start, 3000u);
    EXPECT_LT(f.io.clock - start, 3200u);
}

TEST(WritePort, ProgressRestartsTheTimeout) {
    Fixture f(1, 3);  // T = 3 s
    // 2.5 s without progress, then some bytes, three times over: 7.5 s in all.
    for (int round = 0; round < 3; ++round) {
        // With 100 ms per would-block cycle, each round stays under T = 3 s. The time-out runs
        // from the last progress, so the 7.5 s total does not end the write.
        for (int i = 0; i < 25; ++i) f.io.sends.push_back({-1, nplink::kWouldBlock});
        f.io.sends.push_back({100, 0});
    }
    const std::vector<char> data(300, 'x');
    std::uint32_t written = 0;
    EXPECT_EQ(nplink::writePort(f.channel, f.io, data.data(), 300, &written), 1);
    EXPECT_EQ(written, 300u);
}

TEST(WritePort, SendErrorStopsTheRemainingChunks) {
    Fixture f;
    // The second chunk fails with a reset after the first went through whole.
    f.io.sends = {{16384, 0}, {-1, kReset}};
    const std::vector<char> data(40000, 'x');
    std::uint32_t written = 0;
    EXPECT_EQ(nplink::writePort(f.channel, f.io, data.data(), 40000, &written), 0);
    EXPECT_EQ(written, 16384u);
    EXPECT_EQ(f.channel.outcome, kReset);
    // No third chunk is tried after the error.
    EXPECT_EQ(f.io.sendSizes.size(), 2u);
}

TEST(WritePort, CloseDuringAPauseEndsTheWriteWithOutcomeUnchanged) {
    Fixture f;
    // 1000 bytes are taken, then sends block until onPause sets closing at the second pause.
    f.io.sends = {{1000, 0}};
    for (int i = 0; i < 100; ++i) f.io.sends.push_back({-1, nplink::kWouldBlock});
    f.io.onPause = [&f] {
        if (f.io.pauses.size() == 2) f.channel.closing = 1;
    };
    f.channel.outcome = 0;
    const std::vector<char> data(5000, 'x');
    std::uint32_t written = 0;
    EXPECT_EQ(nplink::writePort(f.channel, f.io, data.data(), 5000, &written), 0);
    EXPECT_EQ(written, 1000u);
    // A close ends the write with 0 but leaves outcome untouched, unlike readPort's
    // kOutcomeClosing.
    EXPECT_EQ(f.channel.outcome, 0);
    EXPECT_EQ(f.io.pauses.size(), 2u);
    EXPECT_EQ(f.channel.sendBusy.load(), 0);
}

// ---- close -------------------------------------------------------------------

TEST(ClosePort, WaitsForBusyCallsThenGraceThenDrains) {
    Fixture f;
    // While this counter is non-zero, closePort waits in 100 ms pauses. onPause clears it at the
    // second pause.
    f.channel.receiveBusy = 1;  // a receive is under way on another thread
    f.io.onPause = [&f] {
        if (f.io.pauses.size() == 2) f.channel.receiveBusy = 0;
    };
    f.io.receives = {{50, 0}, {-1, nplink::kWouldBlock}, {256, 0}, {0, 0}};
    EXPECT_EQ(nplink::closePort(f.channel, f.io), 1);
    EXPECT_EQ(f.channel.outcome, 0);
    EXPECT_EQ(f.channel.closing.load(), 0);
    EXPECT_EQ(f.channel.socket, nplink::kNoSocket);
    // Two busy waits, the 500 ms grace, then three 100 ms waits between the four drain receives.
    EXPECT_EQ(f.io.pauses, (std::vector<std::uint32_t>{100, 100, 500, 100, 100, 100}));
    // Both gates are taken, receive first, and given back in reverse order before the sending side
    // is shut down. The drain receives until a receive of 0, then the socket is fully shut down
    // and closed.
    const std::vector<std::string> expected = {"take receiveGate", "take sendGate", "give sendGate",
                                               "give receiveGate", "shutdown send", "receive",
                                               "receive",          "receive",       "receive",
                                               "shutdown both",    "close"};
    EXPECT_EQ(f.io.events, expected);
}

TEST(ClosePort, AGraceOfNothingClosesAtOnce) {
    Fixture f;
    f.io.receives = {{0, 0}};
    const std::uint64_t start = f.io.clock;
    // With no grace and an immediate receive of 0, the clock does not move and nothing pauses
    // blindly.
    EXPECT_EQ(nplink::closePort(f.channel, f.io, 0), 1);
    EXPECT_EQ(f.io.clock, start);
    EXPECT_EQ(f.io.blindPauses, 0);
    EXPECT_EQ(f.channel.socket, nplink::kNoSocket);
}

TEST(ClosePort, DrainIsBoundedByTheTimeout) {
    Fixture f(1, 2);  // T = 2 s; the printer never closes its side
    const std::uint64_t start = f.io.clock;
    EXPECT_EQ(nplink::closePort(f.channel, f.io), 1);
    // The 500 ms grace is taken off, so the drain must last T = 1 × 2 s, within one cycle.
    const std::uint64_t drained = f.io.clock - start - 500;
    EXPECT_GE(drained, 2000u);
    EXPECT_LT(drained, 2100u);
}

TEST(ClosePort, CloseResults) {
    struct Case {
        const char* what;
        int closeError;
        int result;
        int outcome;
    };
    // A would-block from the close still counts as closed with outcome 0. The "not a socket" error
    // fails and becomes the outcome. The preset 77 shows outcome is overwritten in both cases.
    const Case cases[] = {
        {"clean", 0, 1, 0},
        {"would block", nplink::kWouldBlock, 1, 0},
        {"not a socket", 10038, 0, 10038},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.io.receives = {{0, 0}};
        f.io.closeError = c.closeError;
        f.channel.outcome = 77;
        EXPECT_EQ(nplink::closePort(f.channel, f.io), c.result) << c.what;
        EXPECT_EQ(f.channel.outcome, c.outcome) << c.what;
    }
    // With no socket, closePort still takes and gives both gates and returns 1, but makes no
    // socket call.
    Fixture none;
    none.channel.socket = nplink::kNoSocket;
    EXPECT_EQ(nplink::closePort(none.channel, none.io), 1);
    EXPECT_EQ(none.io.events, (std::vector<std::string>{"take receiveGate", "take sendGate",
                                                        "give sendGate", "give receiveGate"}));
}

// ---- open --------------------------------------------------------------------

TEST(ConnectChannel, ConnectionCycles) {
    struct Case {
        const char* what;
        std::uint32_t cycles;
        std::deque<Step> connects;
        std::deque<int> waits;
        bool connected;
        int error;
        std::vector<std::uint32_t> pauses;
    };
    // Connect attempts are separated by 10 ms pauses. A connect that succeeds at once needs no
    // wait, and a failing wait ends the attempt with no pause. With no answer after all cycles,
    // the error is kTimedOut, and a refusal passes its own error through.
    const Case cases[] = {
        {"at once", 1, {{0, 0}}, {}, true, 0, {}},
        {"within the first second", 1, {}, {1}, true, 0, {}},
        {"in the third second", 3, {}, {0, 0, 1}, true, 0, {10, 10}},
        {"nobody answers", 2, {}, {0, 0}, false, nplink::kTimedOut, {10, 10}},
        {"refused at once", 1, {{-1, 10061}}, {}, false, 10061, {}},
        {"wait fails", 2, {}, {-1}, false, 10022, {}},
    };
    for (const Case& c : cases) {
        Fixture f(4, 2, c.cycles);
        f.channel.socket = nplink::kNoSocket;
        f.io.connects = c.connects;
        f.io.waits = c.waits;
        int error = 0;
        EXPECT_EQ(nplink::connectChannel(f.channel, f.io, 0x0100007F, 9100, error), c.connected)
            << c.what;
        EXPECT_EQ(f.io.pauses, c.pauses) << c.what;
        EXPECT_EQ(f.io.socketsMade, 1) << c.what;  // only address-in-use tries again
        if (c.connected) {
            EXPECT_NE(f.channel.socket, nplink::kNoSocket) << c.what;
            EXPECT_EQ(f.io.openSockets, 1) << c.what;
        } else {
            EXPECT_EQ(error, c.error) << c.what;
            EXPECT_EQ(f.channel.socket, nplink::kNoSocket) << c.what;
            EXPECT_EQ(f.io.openSockets, 0) << c.what;
        }
    }
}

TEST(ConnectChannel, AddressInUseTriesAgainUpToRetryCount) {
    // A connect that fails with kAddressInUse closes that socket and tries with a new one, up to
    // retryCount sockets, with 500 ms between tries.
    const Step inUse{-1, nplink::kAddressInUse};
    Fixture f(4, 3);
    f.channel.socket = nplink::kNoSocket;
    f.io.connects = {inUse, inUse, inUse};
    int error = 0;
    EXPECT_FALSE(nplink::connectChannel(f.channel, f.io, 0x0100007F, 9100, error));
    EXPECT_EQ(f.io.socketsMade, 3);
    EXPECT_EQ(f.io.openSockets, 0);
    // Three tries need two pauses. Every failed socket is closed, so none stays open.
    EXPECT_EQ(f.io.pauses, (std::vector<std::uint32_t>{500, 500}));

    // The second try connects, so two sockets are made, one stays open, and there is one pause.
    Fixture g(4, 3);
    g.io.connects = {inUse, {0, 0}};
    EXPECT_TRUE(nplink::connectChannel(g.channel, g.io, 0x0100007F, 9100, error));
    EXPECT_EQ(g.io.socketsMade, 2);
    EXPECT_EQ(g.io.openSockets, 1);
    EXPECT_EQ(g.io.pauses, (std::vector<std::uint32_t>{500}));
}

TEST(ConnectChannel, NoAttemptWithoutAPositiveRetryCountOrSocket) {
    // Both 0 and a value with the top bit set count as no positive retry count, so no socket is
    // made.
    for (std::uint32_t retry : {0u, 0x80000000u}) {
        Fixture f(4, retry);
        f.channel.socket = nplink::kNoSocket;
        int error = 0;
        EXPECT_FALSE(nplink::connectChannel(f.channel, f.io, 0x0100007F, 9100, error));
        EXPECT_EQ(f.io.socketsMade, 0) << retry;
    }
    Fixture f;
    // Socket creation fails, so connectChannel returns false and the channel's preset socket is
    // replaced by kNoSocket.
    f.io.sockets = {false};
    int error = 0;
    EXPECT_FALSE(nplink::connectChannel(f.channel, f.io, 0x0100007F, 9100, error));
    EXPECT_EQ(f.channel.socket, nplink::kNoSocket);
}

}  // namespace
