// The 64-bit count made from the wrapping 32-bit tick: the clock of the
// mailbox conversations and what the thread runtime waits by on Windows XP.
#include "runtime/wrapping_tick.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using panset::extendedTick;
using panset::TickState;

TEST(WrappingTick, CountsTheWrapsBetweenReadings) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> ticks;
        std::vector<std::uint64_t> counts;
    };
    const Case cases[] = {
        {"no wrap", {10, 20, 20, 4000}, {10, 20, 20, 4000}},
        {"one wrap",
         {0xFFFFFF00u, 0xFFFFFFFFu, 0, 5},
         {0xFFFFFF00u, 0xFFFFFFFFu, 1ull << 32, (1ull << 32) + 5}},
        {"two wraps",
         {0xFFFFFFF0u, 3, 0xFFFFFFF0u, 2},
         {0xFFFFFFF0u, (1ull << 32) + 3, (1ull << 32) + 0xFFFFFFF0u, (2ull << 32) + 2}},
    };
    for (const Case& c : cases) {
        TickState state{0};
        std::vector<std::uint64_t> counts;
        for (std::uint32_t tick : c.ticks)
            counts.push_back(extendedTick(state, [tick] { return tick; }));
        EXPECT_EQ(counts, c.counts) << c.what;
    }
}

// Another thread's reading comes between this reading's tick and its end and
// passes the wrap: each keeps the count of its own tick, and the reading
// after both counts the wrap once.
TEST(WrappingTick, ARaceAcrossTheWrapCountsItOnce) {
    TickState state{0};
    extendedTick(state, [] { return 0xFFFFFFF0u; });
    std::uint64_t other = 0;
    const std::uint64_t mine = extendedTick(state, [&state, &other] {
        const std::uint32_t tick = 0xFFFFFFFAu;
        other = extendedTick(state, [] { return 3u; });
        return tick;
    });
    EXPECT_EQ(mine, 0xFFFFFFFAu);
    EXPECT_EQ(other, (1ull << 32) + 3);
    EXPECT_EQ(extendedTick(state, [] { return 7u; }), (1ull << 32) + 7);
}

// Threads reading one count while the tick passes its wrap: each sees the
// count go on (never back, never a wrap too many), and the wrap is counted
// once.
TEST(WrappingTick, ThreadsSeeOneCountAcrossTheWrap) {
    constexpr int kThreads = 4;
    constexpr int kReadings = 20000;
    constexpr std::uint32_t kFirstTick = 0xFFFFFFFFu - 30000;
    std::atomic<std::uint32_t> tick{kFirstTick};  // moves on by one at every reading
    TickState state{0};
    std::vector<std::vector<std::uint64_t>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kReadings; ++i) {
                seen[t].push_back(extendedTick(state, [&tick] { return tick.fetch_add(1); }));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Readings that lost a race read the tick again, so it moved on more often.
    const std::uint32_t ticksRead = tick.load() - kFirstTick;
    const std::uint64_t end = std::uint64_t{kFirstTick} + ticksRead;
    std::uint64_t highest = 0;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kReadings; ++i) {
            const std::uint64_t count = seen[t][i];
            ASSERT_GE(count, kFirstTick) << "thread " << t << " reading " << i;
            ASSERT_LT(count, end) << "thread " << t << " reading " << i;
            if (i > 0) {
                ASSERT_GT(count, seen[t][i - 1]) << "thread " << t << " reading " << i;
            }
            if (count > highest) highest = count;
        }
    }
    EXPECT_GT(highest, 0xFFFFFFFFu);  // the wrap was passed and counted
}

}  // namespace
