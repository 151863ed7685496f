// The record behind every nplink handle and the port channel's read, write,
// open and close loops, written against a small socket seam so that they run
// the same over Winsock and over a scripted fake.
#pragma once

#include <atomic>
#include <cstdint>

namespace nplink {

// Windows socket error numbers the channel reacts to.
constexpr int kWouldBlock = 10035;
constexpr int kAddressInUse = 10048;
constexpr int kTimedOut = 10060;

constexpr std::uint16_t kDataPort = 9100;
// The longest a read, write or drain waits on its socket between two looks
// at `closing`, and the pause of a close waiting for the busy flags.
constexpr std::uint32_t kPollPauseMs = 100;
constexpr std::uint32_t kCloseGraceMs = 500;
constexpr std::uint32_t kConnectWaitMs = 1000;
constexpr std::uint32_t kConnectCyclePauseMs = 10;
constexpr std::uint32_t kAttemptPauseMs = 500;
constexpr int kWriteChunk = 16384;
constexpr int kDrainBuffer = 256;

// Outcome of a read cut short by a close from another thread.
constexpr std::int32_t kOutcomeClosing = -1;

constexpr std::intptr_t kNoSocket = -1;
constexpr std::size_t kHostField = 36;
constexpr std::size_t kClassNameField = 260;

// One record per open handle. The same layout serves port, status, search
// and the temporary records of the one-shot calls; each uses its own fields.
struct LanChannel {
    void* instance = nullptr;
    std::intptr_t socket = kNoSocket;
    char host[kHostField] = {};
    std::uint64_t replyCapacity = 0;
    std::uint64_t totalWritten = 0;
    std::int32_t replyLength = 0;
    std::uint64_t lastWritten = 0;
    std::uint32_t timeSeconds = 0;
    void* replyBuffer = nullptr;
    std::uint32_t retryCount = 0;
    char className[kClassNameField] = {};
    std::int32_t outcome = 0;
    std::uint32_t openCycles = 0;
    void* sendGate = nullptr;     // port channels: held around every send (newGate)
    void* receiveGate = nullptr;  // and around every receive
    std::atomic<std::int32_t> closing{0};
    std::atomic<std::int32_t> receiveBusy{0};
    std::atomic<std::int32_t> sendBusy{0};
};

enum class SocketWait { Readable, Writable };

// The operating system as the channel sees it. Socket calls return a count
// (or 0 for success) and -1 with the socket error number in `error`.
class ChannelIo {
  public:
    virtual ~ChannelIo() = default;

    virtual std::intptr_t openStream(int& error) = 0;
    virtual int setNonBlocking(std::intptr_t socket, int& error) = 0;
    // Starts the connection to an IPv4 address (network byte order) and port.
    virtual int startConnect(std::intptr_t socket, std::uint32_t address, std::uint16_t port,
                             int& error) = 0;
    // Waits until the connection is made: 1 made, 0 the wait passed, -1 error.
    virtual int waitConnected(std::intptr_t socket, std::uint32_t waitMs, int& error) = 0;
    virtual int send(std::intptr_t socket, const char* data, int length, int& error) = 0;
    virtual int receive(std::intptr_t socket, char* buffer, int size, int& error) = 0;
    virtual void shutdownSending(std::intptr_t socket) = 0;
    virtual void shutdownBoth(std::intptr_t socket) = 0;
    virtual int closeSocket(std::intptr_t socket, int& error) = 0;

    virtual void takeGate(void* gate) = 0;
    virtual void giveGate(void* gate) = 0;

    // Waits until the socket can be read (or written), or until waitMs have
    // passed, whichever comes first. The loops wait here between two cycles,
    // so data that arrives is taken at once and not after a fixed pause.
    virtual void waitSocket(std::intptr_t socket, SocketWait what, std::uint32_t waitMs) = 0;

    // A millisecond tick of 32 bits that wraps (every 49.7 days, as the
    // system's tick does): the loops only ever take the time since a start,
    // as the difference of two readings in 32 bits, which stays right across
    // the wrap.
    virtual std::uint32_t nowMs() = 0;
    virtual void pause(std::uint32_t ms) = 0;
};

// The time-out T of reads, writes without progress and the closing drain.
// The loops measure it with the 32-bit tick, so a T of 2^32 ms or more
// (TIME x RETRY beyond 49.7 days) does not end.
std::uint64_t channelTimeoutMs(const LanChannel& channel);

// How long a loop waits on its socket before it looks at `closing` again:
// at most one poll pause, and never past the end of the time-out.
std::uint32_t cycleWaitMs(std::uint64_t elapsedMs, std::uint64_t timeoutMs);

// Number of connection attempts of an open: the retry count taken as a
// signed number, none when it is not above 0.
int connectAttempts(std::uint32_t retryCount);

// Connects channel.socket to address:port with the channel's tuning. On
// success the socket is open, non-blocking and connected; on failure no
// socket is left open and the last error is returned through `error`.
bool connectChannel(LanChannel& channel, ChannelIo& io, std::uint32_t address, std::uint16_t port,
                    int& error);

// The data calls. `received` / `written` must not be null (the exported
// functions check their arguments before coming here).
int readPort(LanChannel& channel, ChannelIo& io, char* buffer, int size, int* received);
int recvPort(LanChannel& channel, ChannelIo& io, char* buffer, int size, int* received);
int writePort(LanChannel& channel, ChannelIo& io, const char* data, int length,
              std::uint32_t* written);

// Stops the channel's readers and writers, waits `graceMs` more, drains and
// closes the socket. Returns 1 for a clean close; the caller frees the
// record afterwards.
int closePort(LanChannel& channel, ChannelIo& io, std::uint32_t graceMs = kCloseGraceMs);

}  // namespace nplink
