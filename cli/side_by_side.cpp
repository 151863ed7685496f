// Fibers on one thread per processor (Boost.Context). Each thread runs a
// scheduler: the fibers that can go on run in turn until each waits, then
// one epoll_wait sleeps until a descriptor that one of them waits for is
// ready or the earliest of their pauses and bounds ends. A fiber stays on
// the thread it was given, so what a thread keeps of its own stays right.
#include "cli/side_by_side.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/context/fiber.hpp>
#include <boost/context/stack_context.hpp>
#include <cerrno>
#include <chrono>
#include <climits>
#include <deque>
#include <memory>
#include <new>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace panset {
namespace cli {
namespace side_by_side {
namespace {

namespace context = boost::context;
using Clock = std::chrono::steady_clock;

// A conversation's deepest calls take a few pages; the rest of the span is
// address space only, never touched. Sanitizers' frames are larger.
#ifdef PANSET_FIBER_STACK_KB
constexpr std::size_t kStackBytes = PANSET_FIBER_STACK_KB * 1024;
#else
constexpr std::size_t kStackBytes = 256 * 1024;
#endif

// What a conversation's stack reaches at its deepest waits.
constexpr std::size_t kTouchedBytes = 8 * 1024;

// Workers a thread starts between two looks at what its running ones wait
// for. Ten thousand started at once would open ten thousand connections in
// one burst, more than a network (even loopback's queue of a thousand
// packets) takes in one go: the connections lost in it would wait a second
// for their next try, past the time the link gives a connection. Small
// rounds also let the first printers' answers in early.
constexpr std::size_t kStartsPerRound = 32;

// The thread's own wait, for a descriptor epoll cannot watch.
bool pollFor(int fd, bool writable, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0) return false;
        pollfd one{};
        one.fd = fd;
        one.events = writable ? POLLOUT : POLLIN;
        const int ready = ::poll(&one, 1, static_cast<int>(left));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// Every worker's stack, cut from one mapping that goes back in one piece
// when the last worker has ended: a stack given back on its own would make
// every processor flush its address translations, ten thousand times over.
// Each stack has a page below it that cannot be touched, so one that runs
// over faults instead of writing into its neighbour.
class StackArea {
  public:
    explicit StackArea(std::size_t stacks) {
        const long page = sysconf(_SC_PAGESIZE);
        page_ = page > 0 ? static_cast<std::size_t>(page) : 4096;
        slot_ = (kStackBytes + page_ - 1) / page_ * page_ + page_;
        void* base = mmap(nullptr, slot_ * stacks, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (base == MAP_FAILED) return;
        base_ = static_cast<char*>(base);
        count_ = stacks;
    }
    ~StackArea() {
        if (base_ != nullptr) munmap(base_, slot_ * count_);
    }
    StackArea(const StackArea&) = delete;
    StackArea& operator=(const StackArea&) = delete;

    // The next stack, or one of size 0 when none is left.
    context::stack_context take() {
        context::stack_context stack;
        const std::size_t slot = taken_++;
        if (slot >= count_) return stack;
        char* bottom = base_ + slot_ * slot;
        if (mprotect(bottom, page_, PROT_NONE) != 0) return stack;
        stack.size = slot_ - page_;
        stack.sp = bottom + slot_;
        // The pages at the top that every worker touches, made in one call
        // instead of one fault each (a kernel without the call faults).
#ifdef MADV_POPULATE_WRITE
        madvise(bottom + slot_ - kTouchedBytes, kTouchedBytes, MADV_POPULATE_WRITE);
#endif
        return stack;
    }

  private:
    char* base_ = nullptr;
    std::size_t page_ = 0;
    std::size_t slot_ = 0;
    std::size_t count_ = 0;
    std::atomic<std::size_t> taken_{0};
};

// Boost.Context's stack allocator over the area; a stack goes back with it.
class AreaStacks {
  public:
    explicit AreaStacks(StackArea& area) : area_(&area) {}
    context::stack_context allocate() {
        context::stack_context stack = area_->take();
        if (stack.size == 0) throw std::bad_alloc();
        return stack;
    }
    void deallocate(context::stack_context&) noexcept {}

  private:
    StackArea* area_;
};

struct Worker;
using Timers = std::set<std::pair<Clock::time_point, Worker*>>;

struct Worker {
    context::fiber self;       // the worker, where it goes on
    context::fiber scheduler;  // its thread's scheduler, where that goes on
    bool ended = false;
    bool waiting = false;
    bool timedOut = false;
    Timers::iterator timer;  // the end of its wait, while it waits
};

class Scheduler {
  public:
    Scheduler(const std::function<void()>& work, StackArea& stacks)
        : epoll_(epoll_create1(EPOLL_CLOEXEC)), work_(&work), stacks_(&stacks) {}
    ~Scheduler() {
        if (epoll_ >= 0) ::close(epoll_);
    }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One more worker for this thread. Each is made when its turn to start
    // comes, on the thread itself, so the threads make theirs side by side.
    void plan() { ++planned_; }

    // The first worker, made now: false when not even one can be had.
    bool makeFirst() { return planned_ > 0 && make(); }

    bool empty() const { return planned_ == 0; }

    void run();

    // A descriptor stays in the epoll set from its first wait until it is
    // closed (closing takes it out), and each wait arms it again for one
    // event: one call per wait. An event for a descriptor nobody waits for
    // any more (its wait ended by time) is passed over.
    bool waitFor(int fd, bool writable, int ms) {
        if (ms <= 0) return pollFor(fd, writable, 0);
        epoll_event event{};
        event.events = (writable ? EPOLLOUT : EPOLLIN) | EPOLLONESHOT;
        event.data.fd = fd;
        if (epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event) != 0 &&
            (errno != ENOENT || epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0)) {
            return pollFor(fd, writable, ms);
        }
        const auto slot = static_cast<std::size_t>(fd);
        if (slot >= waiters_.size()) waiters_.resize(slot + 1, nullptr);
        Worker* self = running_;
        waiters_[slot] = self;
        suspend(Clock::now() + std::chrono::milliseconds(ms));
        waiters_[slot] = nullptr;
        return !self->timedOut;
    }

    void pause(int ms) { suspend(Clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms)); }

    bool running() const { return running_ != nullptr; }

  private:
    // A new fiber, ready to start; false when its stack could not be had.
    bool make() {
        if (epoll_ < 0) return false;
        auto worker = std::make_unique<Worker>();
        Worker* w = worker.get();
        const std::function<void()>* work = work_;
        try {
            w->self = context::fiber(std::allocator_arg, AreaStacks(*stacks_),
                                     [w, work](context::fiber&& scheduler) {
                                         w->scheduler = std::move(scheduler);
                                         (*work)();
                                         w->ended = true;
                                         return std::move(w->scheduler);
                                     });
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const std::system_error&) {
            return false;
        }
        workers_.push_back(std::move(worker));
        ready_.push_back(w);
        return true;
    }

    // The running fiber waits until woken or until `deadline`.
    void suspend(Clock::time_point deadline) {
        Worker* w = running_;
        w->waiting = true;
        w->timedOut = false;
        w->timer = timers_.emplace(deadline, w).first;
        w->scheduler = std::move(w->scheduler).resume();
    }

    void wake(Worker* w, bool timedOut) {
        if (!w->waiting) return;
        w->waiting = false;
        w->timedOut = timedOut;
        timers_.erase(w->timer);
        ready_.push_back(w);
    }

    int epoll_;
    const std::function<void()>* work_;
    StackArea* stacks_;
    std::size_t planned_ = 0;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::deque<Worker*> ready_;
    std::vector<Worker*> waiters_;  // by descriptor: who waits for it
    Timers timers_;
    Worker* running_ = nullptr;
};

thread_local Scheduler* current = nullptr;

void Scheduler::run() {
    current = this;
    std::size_t live = workers_.size();
    epoll_event events[256];
    for (;;) {
        // The next workers start; one whose stack cannot be had leaves
        // its printers to the workers there are, which take what is left.
        for (std::size_t n = 0; n < kStartsPerRound && workers_.size() < planned_; ++n) {
            if (!make()) {
                planned_ = workers_.size();
                break;
            }
            ++live;
        }
        while (!ready_.empty()) {
            Worker* w = ready_.front();
            ready_.pop_front();
            running_ = w;
            w->self = std::move(w->self).resume();
            running_ = nullptr;
            if (w->ended) --live;
        }
        if (live == 0 && workers_.size() >= planned_) break;
        int timeout = -1;
        if (workers_.size() < planned_) {
            timeout = 0;
        } else if (!timers_.empty()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(timers_.begin()->first - Clock::now())
                    .count();
            timeout = left < 0 ? 0 : left > INT_MAX ? INT_MAX : static_cast<int>(left);
        }
        const int n = epoll_wait(epoll_, events, sizeof events / sizeof events[0], timeout);
        for (int i = 0; i < n; ++i) {
            const auto slot = static_cast<std::size_t>(events[i].data.fd);
            if (slot < waiters_.size() && waiters_[slot] != nullptr) wake(waiters_[slot], false);
        }
        const auto now = Clock::now();
        while (!timers_.empty() && timers_.begin()->first <= now) {
            wake(timers_.begin()->second, true);
        }
    }
    workers_.clear();
    current = nullptr;
}

}  // namespace

int threadsFor(int workers) {
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, std::min(workers, processors > 0 ? processors : 1));
}

bool run(int workers, const std::function<void()>& work) {
    const int threads = threadsFor(workers);
    StackArea stacks(static_cast<std::size_t>(workers));
    std::vector<std::unique_ptr<Scheduler>> schedulers;
    for (int i = 0; i < threads; ++i) {
        schedulers.push_back(std::make_unique<Scheduler>(work, stacks));
    }
    for (int i = 0; i < workers; ++i) schedulers[static_cast<std::size_t>(i % threads)]->plan();
    if (!schedulers[0]->makeFirst()) return false;
    // The first scheduler runs on this thread; one whose thread cannot be
    // started runs here too, after it.
    std::vector<std::thread> others;
    std::vector<Scheduler*> here{schedulers[0].get()};
    for (int i = 1; i < threads; ++i) {
        Scheduler* scheduler = schedulers[static_cast<std::size_t>(i)].get();
        if (scheduler->empty()) continue;
        try {
            others.emplace_back([scheduler] { scheduler->run(); });
        } catch (const std::system_error&) {
            here.push_back(scheduler);
        }
    }
    for (Scheduler* scheduler : here) scheduler->run();
    for (std::thread& thread : others) thread.join();
    return true;
}

bool inWorker() { return current != nullptr && current->running(); }

bool waitFor(int fd, bool writable, int ms) {
    if (!inWorker()) return pollFor(fd, writable, ms);
    return current->waitFor(fd, writable, ms);
}

void pause(int ms) {
    if (inWorker()) {
        current->pause(ms);
    } else if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

}  // namespace side_by_side
}  // namespace cli
}  // namespace panset
