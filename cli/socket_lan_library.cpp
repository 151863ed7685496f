// The connect, write and read loops, written once over the socket calls of
// the platform (cli/socket_calls.h).
#include "cli/socket_lan_library.h"

#include "cli/socket_calls.h"

namespace panset {
namespace cli {

// Ends the Winsock session if startup succeeded and cleanup has not run yet.
SocketLanLibrary::~SocketLanLibrary() { cleanup(); }

bool SocketLanLibrary::startup() {
    if (!sockets::startup()) return false;
    started_ = true;
    return true;
}

bool SocketLanLibrary::cleanup() {
    // started_ lets only the first cleanup after a successful startup reach sockets::cleanup;
    // later calls return true.
    if (!started_) return true;
    started_ = false;
    return sockets::cleanup();
}

std::intptr_t SocketLanLibrary::openPort(const std::string& address) {
    if (address.empty()) return -1;
    std::uint32_t ipv4 = 0;
    if (!sockets::resolve(address, ipv4)) return -1;
    // Forgets the previous read's outcome so a report after this open does not describe an older
    // connection.
    lastRead_ = ReadOutcome::None;
    // outOfDescriptors_ is rewritten on every attempt, telling whether this one failed for want of
    // socket handles.
    const sockets::Socket s = sockets::openNonBlocking(outOfDescriptors_);
    if (s == sockets::kNoSocket) return -1;
    const sockets::Connect started = sockets::startConnect(s, ipv4, port_);
    // A pending connect gets bounds_.connectMs to finish; a failed start or an unfinished connect
    // closes the socket and gives -1.
    const bool connected =
        started == sockets::Connect::Made ||
        (started == sockets::Connect::Pending && sockets::awaitConnected(s, bounds_.connectMs));
    if (!connected) {
        sockets::close(s);
        return -1;
    }
    return s;
}

bool SocketLanLibrary::writePort(std::intptr_t port, const std::uint8_t* bytes, std::size_t count) {
    // A connection takes what fits in its buffer at once; the wait is for
    // when the buffer is full.
    std::size_t sent = 0;
    while (sent < count) {
        std::size_t n = 0;
        // send may take only part of the bytes; sent advances by n and the rest is offered again.
        const sockets::Transfer result = sockets::send(port, bytes + sent, count - sent, n);
        if (result == sockets::Transfer::WouldBlock) {
            // Each wait is bounded by transferMs, so the write fails only when the buffer stays
            // full that long; the whole write can take longer.
            if (!sockets::waitFor(port, sockets::Wait::Writable, bounds_.transferMs)) return false;
            continue;
        }
        // Reset and Failed end the write.
        if (result != sockets::Transfer::Done) return false;
        sent += n;
    }
    return true;
}

bool SocketLanLibrary::readPort(std::intptr_t port, std::uint8_t* buffer, std::size_t capacity,
                                std::size_t& received) {
    received = 0;
    // What has come is taken at once; the wait is for when nothing has.
    std::size_t n = 0;
    // Bytes already there are taken without waiting.
    sockets::Transfer result = sockets::receive(port, buffer, capacity, n);
    if (result == sockets::Transfer::WouldBlock) {
        if (!sockets::waitFor(port, sockets::Wait::Readable, bounds_.transferMs)) {
            lastRead_ = ReadOutcome::Silent;
            return true;
        }
        // After a wait one more receive is tried; if it still would block, the switch reports
        // Silent.
        result = sockets::receive(port, buffer, capacity, n);
    }
    switch (result) {
        case sockets::Transfer::Done:
            // Done with zero bytes happens only with zero capacity, and counts as Silent.
            lastRead_ = n > 0 ? ReadOutcome::Data : ReadOutcome::Silent;
            received = n;
            return true;
        case sockets::Transfer::WouldBlock:
            lastRead_ = ReadOutcome::Silent;
            return true;
        case sockets::Transfer::Closed:
            lastRead_ = ReadOutcome::Closed;
            // A closed connection returns true with received 0, like an empty read; only lastRead_
            // tells them apart.
            return true;
        case sockets::Transfer::Reset:
            lastRead_ = ReadOutcome::Reset;
            // A reset or a failure returns false, with the cause kept in lastRead_.
            return false;
        case sockets::Transfer::Failed:
            break;
    }
    lastRead_ = ReadOutcome::Failed;
    return false;
}

bool SocketLanLibrary::closePort(std::intptr_t port) { return sockets::close(port); }

}  // namespace cli
}  // namespace panset
