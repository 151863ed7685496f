/*
 * Packs the mailbox record as little-endian words and runs one request at a time through it. The
 * private buffer is filled and copied whole into the shared view, then copied back until the
 * monitor moves the status off Pending or the wait limit passes. The one buffer serves the whole
 * conversation, so data bytes past the current length stay from earlier requests.
 */
#include "link/mailbox.h"

#include <cstring>

namespace panset {

namespace {

// The monitor is given a tenth of a second to take a request up, then the
// status is polled as often as the clock allows.
constexpr int kFirstPollMs = 100;
constexpr int kPollMs = 1;

}  // namespace

// Byte 0 is the low byte, so the bytes 02 00 00 00 at an offset read as 2.
std::uint32_t MailboxRecord::word(std::size_t offset) const {
    return static_cast<std::uint32_t>(bytes_[offset]) |
           static_cast<std::uint32_t>(bytes_[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes_[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
}

void MailboxRecord::setWord(std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::size_t MailboxRecord::replyLength() const {
    const std::uint32_t value = length();
    return value > kMailboxDataSize ? kMailboxDataSize : value;
}

OddStatusRule oddStatusRule(const ModelProfile& profile) { return profile.traits.oddStatusRule; }

bool MailboxTransport::initialise() {
    buffer_ = MailboxRecord();
    return view_.copyIn(buffer_);
}

void MailboxTransport::startConversation() {
    buffer_.setCommand(static_cast<std::uint32_t>(MailboxCommand::Idle));
    std::memset(buffer_.data(), 0, kMailboxDataSize);
    buffer_.setLength(0);
    buffer_.setStatus(0);
    view_.copyIn(buffer_);
}

int MailboxTransport::postRequest(MailboxCommand command, const std::uint8_t* data,
                                  std::size_t length) {
    if (length > kMailboxDataSize) return 0;  // never sent: it cannot fit the record
    buffer_.setCommand(static_cast<std::uint32_t>(command));
    // With length 0 the data pointer is never read, which is why Receive can pass null.
    if (length > 0) std::memcpy(buffer_.data(), data, length);
    buffer_.setLength(static_cast<std::uint32_t>(length));
    buffer_.setStatus(static_cast<std::uint32_t>(MailboxStatus::Pending));
    // The limit is counted from before the first copy in, so the 100 ms first pause and any time
    // spent waiting inside the copies count against it.
    const std::int64_t start = clock_.nowMilliseconds();
    if (!view_.copyIn(buffer_)) return 0;
    clock_.sleep(kFirstPollMs);
    for (;;) {
        if (!view_.copyOut(buffer_)) return 0;
        if (buffer_.status() != static_cast<std::uint32_t>(MailboxStatus::Pending)) break;
        if (clock_.nowMilliseconds() - start >= kMailboxWaitLimitMs) return 0;
        clock_.sleep(kPollMs);
    }
    switch (buffer_.status()) {
        case static_cast<std::uint32_t>(MailboxStatus::Failed):
            return 0;
        case static_cast<std::uint32_t>(MailboxStatus::Done):
            return 1;
        default:
            // Under the Length rule a Receive, posted with length 0, gives 0 and so counts as
            // failed; under the command rule it gives 1 for Receive or 2 for Send.
            return rule_ == OddStatusRule::Length ? static_cast<int>(length)
                                                  : static_cast<int>(command);
    }
}

void MailboxTransport::endConversation() {
    buffer_.setCommand(static_cast<std::uint32_t>(MailboxCommand::EndConversation));
    view_.copyIn(buffer_);
}

}  // namespace panset
