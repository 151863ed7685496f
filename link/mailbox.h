// The RemotePanelMailbox: the 4108-byte request record shared with the port
// monitor, and the request/poll cycle on it. The view of the shared section
// and the clock are seams; the Win32 side passes the mapping, the named
// mutex and Sleep, the tests a monitor stand-in and a recording clock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/profile.h"

namespace panset {

constexpr std::size_t kMailboxSize = 4108;
constexpr std::size_t kMailboxDataSize = 4096;
constexpr std::size_t kMailboxCommandOffset = 0;
constexpr std::size_t kMailboxDataOffset = 4;
constexpr std::size_t kMailboxLengthOffset = 4100;
constexpr std::size_t kMailboxStatusOffset = 4104;

enum class MailboxCommand : std::uint32_t { Idle = 0, Receive = 1, Send = 2, EndConversation = 4 };
enum class MailboxStatus : std::uint32_t { Pending = 0, Failed = 1, Done = 2 };

// One record as bytes, words little-endian whatever the host.
class MailboxRecord {
  public:
    MailboxRecord() { bytes_.fill(0); }

    std::uint32_t command() const { return word(kMailboxCommandOffset); }
    std::uint32_t length() const { return word(kMailboxLengthOffset); }
    std::uint32_t status() const { return word(kMailboxStatusOffset); }
    void setCommand(std::uint32_t value) { setWord(kMailboxCommandOffset, value); }
    void setLength(std::uint32_t value) { setWord(kMailboxLengthOffset, value); }
    void setStatus(std::uint32_t value) { setWord(kMailboxStatusOffset, value); }

    std::uint8_t* data() { return bytes_.data() + kMailboxDataOffset; }
    const std::uint8_t* data() const { return bytes_.data() + kMailboxDataOffset; }

    std::uint8_t* raw() { return bytes_.data(); }
    const std::uint8_t* raw() const { return bytes_.data(); }

    // The valid reply bytes: a length above 4096 is cut to 4096.
    std::size_t replyLength() const;

  private:
    std::uint32_t word(std::size_t offset) const;
    void setWord(std::size_t offset, std::uint32_t value);
    std::array<std::uint8_t, kMailboxSize> bytes_;
};

// The shared section as the program sees it: whole-record copies under the
// monitor's mutex. A copy returns false when the mutex could not be had in
// the bounded wait.
class MailboxView {
  public:
    virtual ~MailboxView() = default;
    virtual bool copyIn(const MailboxRecord& record) = 0;  // buffer -> view
    virtual bool copyOut(MailboxRecord& record) = 0;       // view -> buffer
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual void sleep(int milliseconds) = 0;
    virtual std::int64_t nowMilliseconds() = 0;
};

// How a status other than Failed and Done counts (the profile's rule).
OddStatusRule oddStatusRule(const ModelProfile& profile);

// A request that stays Pending this long ends as failed.
constexpr std::int64_t kMailboxWaitLimitMs = 60000;

// The program's side of the mailbox: the private request buffer and the
// request/poll cycle.
class MailboxTransport {
  public:
    MailboxTransport(MailboxView& view, Clock& clock, OddStatusRule rule)
        : view_(view), clock_(clock), rule_(rule) {}

    // Copies the zeroed buffer into a freshly opened view.
    bool initialise();
    // Command Idle, cleared data, length 0, status 0.
    void startConversation();
    // 0 failed, otherwise success (1 Done, or the odd-status rule).
    int postRequest(MailboxCommand command, const std::uint8_t* data, std::size_t length);
    // Command EndConversation; data, length and status as they stand.
    void endConversation();

    const MailboxRecord& buffer() const { return buffer_; }

  private:
    MailboxView& view_;
    Clock& clock_;
    OddStatusRule rule_;
    MailboxRecord buffer_;
};

}  // namespace panset
