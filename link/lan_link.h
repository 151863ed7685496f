// The LAN way to the printer: the connection library loaded for one
// conversation, the printer's address from its port name, and the fixed
// pauses around every send. The library itself is a seam; the Win32 side
// loads it by file name and binds its entry points by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/conversations.h"

namespace panset {

// The library's calls as the conversations use them.
class LanLibrary {
  public:
    virtual ~LanLibrary() = default;
    // Loads the library and binds every entry point; false when the file or
    // one name is missing (nothing stays loaded then).
    virtual bool load() = 0;
    virtual bool startup() = 0;
    virtual std::intptr_t openPort(const std::string& address) = 0;  // -1: no answer
    virtual bool writePort(std::intptr_t port, const std::uint8_t* bytes, std::size_t count) = 0;
    virtual bool readPort(std::intptr_t port, std::uint8_t* buffer, std::size_t capacity,
                          std::size_t& received) = 0;
    virtual void getError(std::intptr_t port) = 0;
    virtual bool closePort(std::intptr_t port) = 0;
    virtual bool cleanup() = 0;
    virtual bool unload() = 0;
};

extern const char* const kLanInitFailure;
extern const char* const kLanNoResponse;
extern const char* const kLanSendFailure;
extern const char* const kLanReceiveFailure;
extern const char* const kLanReleaseFailure;

// The printer's address from its spooler port name: after the first "_" up
// to the next one in PANSETA2 and PANSETB2, before the first ":" otherwise.
// Empty when a name of the newer builds holds no "_".
std::string lanDeviceAddress(const ModelProfile& profile, const std::string& portName);

class LanLink : public PrinterLink {
  public:
    LanLink(const ModelProfile& profile, PrinterTarget& printer, LanLibrary& library, Clock& clock,
            ConversationUi& ui)
        : profile_(profile), printer_(printer), library_(library), clock_(clock), ui_(ui) {}

    bool start(std::string& failureText) override;
    bool send(const std::string& bytes) override;
    bool receive(Bytes& reply) override;
    void end() override;

  private:
    const ModelProfile& profile_;
    PrinterTarget& printer_;
    LanLibrary& library_;
    Clock& clock_;
    ConversationUi& ui_;
    std::intptr_t port_ = -1;
    bool loaded_ = false;
};

}  // namespace panset
