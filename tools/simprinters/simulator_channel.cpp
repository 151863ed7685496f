/*
 * Serves a PrinterSimulator over one descriptor. hostSent records the host's bytes, feeds them to
 * the printer and takes its answer, all under lock_. deliver then writes that answer back outside
 * the lock, either whole or broken up as answers_ says. While delivery waits, pause keeps reading
 * the host's bytes into the printer.
 */
#include "tools/simprinters/simulator_channel.h"

#include "cli/side_by_side.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace panset {

namespace {

// A send that raises no SIGPIPE on a socket; a plain write elsewhere.
ssize_t transmit(int fd, const std::uint8_t* bytes, std::size_t count) {
    // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising a signal. A
    // pseudo-terminal master fails with ENOTSOCK and falls back to write.
    const ssize_t sent = send(fd, bytes, count, MSG_NOSIGNAL);
    if (sent < 0 && errno == ENOTSOCK) return write(fd, bytes, count);
    return sent;
}

bool sendAll(int fd, const std::uint8_t* bytes, std::size_t count) {
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t m = transmit(fd, bytes + sent, count - sent);
        // Zero or an error ends the loop with false; a short send continues from where it stopped.
        if (m <= 0) return false;
        sent += static_cast<std::size_t>(m);
    }
    return true;
}

}  // namespace

SimulatorChannel::SimulatorChannel(const ModelProfile& profile, SimulatorOptions simulator,
                                   AnswerOptions answers)
    : printer_(profile, std::move(simulator)), answers_(answers) {}

void SimulatorChannel::beginConversation() {
    std::lock_guard<std::mutex> hold(lock_);
    conversations_.emplace_back();
}

void SimulatorChannel::record(const std::uint8_t* bytes, std::size_t count) {
    // Bytes that arrive before any beginConversation still get a conversation of their own.
    // Callers hold lock_.
    if (conversations_.empty()) conversations_.emplace_back();
    conversations_.back().append(reinterpret_cast<const char*>(bytes), count);
}

bool SimulatorChannel::hostSent(int fd, const std::uint8_t* bytes, std::size_t count) {
    Bytes answer;
    {
        std::lock_guard<std::mutex> hold(lock_);
        record(bytes, count);
        // A silent channel still records the bytes, but the printer never sees them.
        if (answers_.silent) return true;
        printer_.hostSend(bytes, count);
        printer_.hostReceive(answer);
    }
    // Delivery runs without the lock, so its pauses do not block withPrinter or conversations.
    return deliver(fd, answer);
}

void SimulatorChannel::endConversation() {
    std::lock_guard<std::mutex> hold(lock_);
    printer_.endConversation();
}

void SimulatorChannel::pause(int fd, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (!cli::side_by_side::waitFor(fd, false, 10)) continue;
        std::uint8_t buffer[512];
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        // A closed or failing descriptor ends the wait early. The printer's answer to these bytes
        // stays in its queue until its next receive.
        if (n <= 0) return;
        std::lock_guard<std::mutex> hold(lock_);
        record(buffer, static_cast<std::size_t>(n));
        printer_.hostSend(buffer, static_cast<std::size_t>(n));
    }
}

bool SimulatorChannel::deliver(int fd, const Bytes& answer) {
    if (answer.empty()) return true;
    // Empty answers are not counted. With faultFromAnswer 2, answers 0 and 1 go whole, and the
    // third and every later answer get the fault.
    const bool faulty = answered_++ >= answers_.faultFromAnswer;
    const std::size_t half = answer.size() / 2;
    switch (faulty ? answers_.fault : AnswerFault::None) {
        case AnswerFault::None:
            return sendAll(fd, answer.data(), answer.size());
        case AnswerFault::Split:
            sendAll(fd, answer.data(), half);
            pause(fd, answers_.delayMs);
            return sendAll(fd, answer.data() + half, answer.size() - half);
        case AnswerFault::Drip: {
            // For 20 bytes, piece is 3, giving seven sends of 3, 3, 3, 3, 3, 3 and 2 bytes.
            const std::size_t piece = answer.size() / 8 + 1;
            for (std::size_t at = 0; at < answer.size(); at += piece) {
                if (at > 0) pause(fd, answers_.delayMs);
                sendAll(fd, answer.data() + at, std::min(piece, answer.size() - at));
            }
            return true;
        }
        case AnswerFault::CloseMidway:
            sendAll(fd, answer.data(), half);
            return false;
        case AnswerFault::ResetMidway: {
            sendAll(fd, answer.data(), half);
            pause(fd, 50);
            // Lingering on with a zero timeout makes the caller's close send a reset instead of an
            // orderly shutdown; false tells the caller to close.
            const linger reset{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
            return false;
        }
        case AnswerFault::Garbage: {
            Bytes junk(answer.size());
            for (std::size_t i = 0; i < junk.size(); ++i) {
                // The letters A through W repeat, and the result has the same length as the real
                // answer.
                junk[i] = static_cast<std::uint8_t>('A' + i % 23);
            }
            return sendAll(fd, junk.data(), junk.size());
        }
    }
    return true;
}

}  // namespace panset
