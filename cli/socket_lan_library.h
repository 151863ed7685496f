// The LAN library of the command-line program: raw TCP to the printer's
// data port, with the same bounds the LAN library of the programs keeps
// (one second to connect, eight seconds for a read or a send to progress).
// A read returns as soon as any bytes are there; nothing within the bound,
// or a printer that closed the connection, is a read of no bytes. What the
// last read met is reported (cli/reporting_lan_library.h).
#pragma once

#include <cstdint>
#include <string>

#include "cli/reporting_lan_library.h"

namespace panset {
namespace cli {

class SocketLanLibrary : public ReportingLanLibrary {
  public:
    SocketLanLibrary(int port, PortBounds bounds = {}) : ReportingLanLibrary(bounds), port_(port) {}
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

  private:
    int port_;
    bool started_ = false;
};

}  // namespace cli
}  // namespace panset
