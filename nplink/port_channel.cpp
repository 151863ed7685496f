/*
 * Runs the TCP data channel on a non-blocking socket through the ChannelIo seam: connect with
 * retries, reads, chunked writes and a draining close. Each loop waits on its socket in steps of
 * at most kPollPauseMs, against a time-out of RETRY x TIME seconds. Each reader or writer raises
 * receiveBusy or sendBusy before it looks at closing and lowers the flag once its socket call
 * returns, and each call runs under its gate. closePort raises closing, passes through both gates
 * and waits for both flags to drop, so no send or receive is still on the socket when it shuts it
 * down.
 */
#include "nplink/lan_channel.h"

namespace nplink {

std::uint64_t channelTimeoutMs(const LanChannel& channel) {
    // Example: TIME 10 and RETRY 3 give 30000 ms; a zero in either gives 0, and a read then ends
    // at its first would-block.
    return static_cast<std::uint64_t>(channel.retryCount) * channel.timeSeconds * 1000u;
}

std::uint32_t cycleWaitMs(std::uint64_t elapsedMs, std::uint64_t timeoutMs) {
    if (elapsedMs >= timeoutMs) return 0;
    const std::uint64_t left = timeoutMs - elapsedMs;
    // Example: 29950 ms elapsed of a 30000 ms time-out gives a wait of 50 ms.
    return left < kPollPauseMs ? static_cast<std::uint32_t>(left) : kPollPauseMs;
}

int connectAttempts(std::uint32_t retryCount) {
    // A registry value of 0xFFFFFFFF reads as -1 and gives no attempt, so connectChannel fails at
    // once with kTimedOut.
    const auto asSigned = static_cast<std::int32_t>(retryCount);
    return asSigned > 0 ? asSigned : 0;
}

namespace {

enum class Attempt { Connected, Failed, AddressInUse };

Attempt connectOnce(LanChannel& channel, ChannelIo& io, std::uint32_t address, std::uint16_t port,
                    int& error) {
    if (io.setNonBlocking(channel.socket, error) != 0) return Attempt::Failed;
    if (io.startConnect(channel.socket, address, port, error) == 0) return Attempt::Connected;
    if (error == kAddressInUse) return Attempt::AddressInUse;
    if (error != kWouldBlock) return Attempt::Failed;
    // An openCycles of 0 skips the wait and reports kTimedOut right after the first would-block.
    for (std::uint32_t cycle = 0; cycle < channel.openCycles; ++cycle) {
        const int waited = io.waitConnected(channel.socket, kConnectWaitMs, error);
        if (waited < 0) return Attempt::Failed;
        if (waited > 0) return Attempt::Connected;
        io.pause(kConnectCyclePauseMs);
    }
    error = kTimedOut;
    return Attempt::Failed;
}

}  // namespace

bool connectChannel(LanChannel& channel, ChannelIo& io, std::uint32_t address, std::uint16_t port,
                    int& error) {
    // Preset so that zero attempts still report a time-out.
    error = kTimedOut;
    const int attempts = connectAttempts(channel.retryCount);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        channel.socket = io.openStream(error);
        if (channel.socket == kNoSocket) return false;
        const Attempt result = connectOnce(channel, io, address, port, error);
        if (result == Attempt::Connected) return true;
        int ignored = 0;
        io.closeSocket(channel.socket, ignored);
        channel.socket = kNoSocket;
        // Only an address-in-use failure is tried again with a fresh socket; every other failure
        // ends the open.
        if (result != Attempt::AddressInUse) return false;
        if (attempt + 1 < attempts) io.pause(kAttemptPauseMs);
    }
    return false;
}

namespace {

// One receive under the receive gate; the busy flag is cleared as soon as
// the receive has returned.
int receiveOnce(LanChannel& channel, ChannelIo& io, char* buffer, int size, int& error) {
    io.takeGate(channel.receiveGate);
    const int count = io.receive(channel.socket, buffer, size, error);
    io.giveGate(channel.receiveGate);
    channel.receiveBusy.store(0);
    return count;
}

}  // namespace

int readPort(LanChannel& channel, ChannelIo& io, char* buffer, int size, int* received) {
    const std::uint32_t start = io.nowMs();
    const std::uint64_t timeout = channelTimeoutMs(channel);
    // The flag goes up before closing is read, so either closePort sees the reader busy or the
    // reader sees closing.
    channel.receiveBusy.store(1);
    if (channel.closing.load() != 0) {
        channel.outcome = kOutcomeClosing;
        channel.receiveBusy.store(0);
        return 0;
    }
    for (;;) {
        int error = 0;
        const int count = receiveOnce(channel, io, buffer, size, error);
        if (count >= 0) {
            channel.outcome = 0;
            *received = count;
            return 1;
        }
        // Any socket error other than would-block ends the read with its number in outcome;
        // receiveOnce has already lowered the busy flag.
        if (error != kWouldBlock) {
            channel.outcome = error;
            return 0;
        }
        // A read time-out is a read of no bytes; the error tells it apart
        // from a printer that closed its side.
        const std::uint32_t elapsed = io.nowMs() - start;
        if (elapsed >= timeout) {
            channel.outcome = kTimedOut;
            *received = 0;
            return 1;
        }
        io.waitSocket(channel.socket, SocketWait::Readable, cycleWaitMs(elapsed, timeout));
        channel.receiveBusy.store(1);
        if (channel.closing.load() != 0) {
            channel.outcome = kOutcomeClosing;
            channel.receiveBusy.store(0);
            return 0;
        }
    }
}

int recvPort(LanChannel& channel, ChannelIo& io, char* buffer, int size, int* received) {
    channel.receiveBusy.store(1);
    if (channel.closing.load() != 0) {
        channel.outcome = 0;
        channel.receiveBusy.store(0);
        return 0;
    }
    int error = 0;
    const int count = receiveOnce(channel, io, buffer, size, error);
    if (count >= 0) {
        channel.outcome = 0;
        *received = count;
        return 1;
    }
    // recvPort never waits: a would-block returns 0 with outcome 0, so the caller tells no data
    // from a socket error by outcome.
    channel.outcome = error == kWouldBlock ? 0 : error;
    return 0;
}

namespace {

// Sends one chunk; the time-out restarts whenever some bytes go out.
bool sendChunk(LanChannel& channel, ChannelIo& io, const char* p, int n) {
    const std::uint64_t timeout = channelTimeoutMs(channel);
    std::uint32_t lastProgress = io.nowMs();
    channel.sendBusy.store(1);
    if (channel.closing.load() != 0) {
        channel.sendBusy.store(0);
        return false;
    }
    for (;;) {
        int error = 0;
        io.takeGate(channel.sendGate);
        const int k = io.send(channel.socket, p, n, error);
        io.giveGate(channel.sendGate);
        // Lowered after each send, so closePort's wait can end between two tries.
        channel.sendBusy.store(0);
        if (k < 0 && error != kWouldBlock) {
            channel.outcome = error;
            return false;
        }
        if (k > 0) {
            channel.lastWritten += static_cast<std::uint64_t>(k);
            if (k >= n) {
                channel.outcome = 0;
                return true;
            }
            p += k;
            n -= k;
            lastProgress = io.nowMs();
        } else if (static_cast<std::uint32_t>(io.nowMs() - lastProgress) >= timeout) {
            channel.outcome = kTimedOut;
            return false;
        }
        io.waitSocket(channel.socket, SocketWait::Writable,
                      cycleWaitMs(static_cast<std::uint32_t>(io.nowMs() - lastProgress), timeout));
        channel.sendBusy.store(1);
        if (channel.closing.load() != 0) {
            channel.sendBusy.store(0);
            return false;
        }
    }
}

}  // namespace

int writePort(LanChannel& channel, ChannelIo& io, const char* data, int length,
              std::uint32_t* written) {
    channel.lastWritten = 0;
    bool sent = true;
    for (int offset = 0; offset < length; offset += kWriteChunk) {
        // Example: 40000 bytes go out as 16384, 16384 and 7232; a length of 0 sends nothing and
        // returns 1 with 0 written.
        const int chunk = length - offset < kWriteChunk ? length - offset : kWriteChunk;
        if (!sendChunk(channel, io, data + offset, chunk)) {
            sent = false;
            break;
        }
    }
    // lastWritten still counts the bytes of a failed write, so written reports them, but only a
    // complete write is added to totalWritten.
    if (sent) channel.totalWritten += channel.lastWritten;
    *written = static_cast<std::uint32_t>(channel.lastWritten);
    return sent ? 1 : 0;
}

int closePort(LanChannel& channel, ChannelIo& io, std::uint32_t graceMs) {
    channel.closing.fetch_add(1);
    // Taking and then giving each gate waits out any send or receive already inside it.
    io.takeGate(channel.receiveGate);
    io.takeGate(channel.sendGate);
    io.giveGate(channel.sendGate);
    io.giveGate(channel.receiveGate);
    while (channel.receiveBusy.load() != 0 || channel.sendBusy.load() != 0) {
        io.pause(kPollPauseMs);
    }
    if (graceMs > 0) io.pause(graceMs);

    int result = 1;
    channel.outcome = 0;
    if (channel.socket != kNoSocket) {
        // Sending is shut first. The loop then reads and throws away data until the printer closes
        // its side (0 bytes), a hard error occurs or the time-out passes, and only then is the
        // socket fully shut down.
        io.shutdownSending(channel.socket);
        const std::uint32_t start = io.nowMs();
        const std::uint64_t timeout = channelTimeoutMs(channel);
        char discard[kDrainBuffer];
        for (;;) {
            int error = 0;
            const int count = io.receive(channel.socket, discard, kDrainBuffer, error);
            if (count == 0) break;
            if (count < 0 && error != kWouldBlock) break;
            const std::uint32_t elapsed = io.nowMs() - start;
            if (elapsed >= timeout) break;
            io.waitSocket(channel.socket, SocketWait::Readable, cycleWaitMs(elapsed, timeout));
        }
        io.shutdownBoth(channel.socket);
        int error = 0;
        // A would-block from the close counts as a clean close.
        if (io.closeSocket(channel.socket, error) != 0 && error != kWouldBlock) {
            channel.outcome = error;
            result = 0;
        }
        channel.socket = kNoSocket;
    }
    channel.closing.store(0);
    return result;
}

}  // namespace nplink
