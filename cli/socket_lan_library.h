// The LAN library of the command-line program: raw TCP to the printer's
// data port, with the same bounds the LAN library of the programs keeps
// (one second to connect, eight seconds for a read or a send to progress).
// A read returns as soon as any bytes are there; nothing within the bound,
// or a printer that closed the connection, is a read of no bytes. What the
// last read met is kept, so that a failure can be named.
#pragma once

#include <cstdint>
#include <string>

#include "link/lan_link.h"

namespace panset {
namespace cli {

struct SocketBounds {
    int connectMs = 1000;
    int transferMs = 8000;
};

// What the last read of a port met.
enum class ReadOutcome {
    None,    // no read yet
    Data,    // bytes arrived
    Silent,  // nothing arrived within the bound
    Closed,  // the printer closed the connection
    Reset,   // the connection was reset
    Failed,  // any other failure
};

class SocketLanLibrary : public LanLibrary {
  public:
    SocketLanLibrary(int port, SocketBounds bounds = {}) : port_(port), bounds_(bounds) {}
    ~SocketLanLibrary() override;

    bool load() override { return true; }
    bool startup() override;
    std::intptr_t openPort(const std::string& address) override;
    bool writePort(std::intptr_t port, const std::uint8_t* bytes, std::size_t count) override;
    bool readPort(std::intptr_t port, std::uint8_t* buffer, std::size_t capacity,
                  std::size_t& received) override;
    void getError(std::intptr_t) override {}
    bool closePort(std::intptr_t port) override;
    bool cleanup() override;
    bool unload() override { return true; }

    ReadOutcome lastRead() const { return lastRead_; }
    // The last open found no descriptor left.
    bool outOfDescriptors() const { return outOfDescriptors_; }
    const SocketBounds& bounds() const { return bounds_; }

  private:
    int port_;
    SocketBounds bounds_;
    bool started_ = false;
    ReadOutcome lastRead_ = ReadOutcome::None;
    bool outOfDescriptors_ = false;
};

}  // namespace cli
}  // namespace panset
