// The local way to the printer: one conversation over the mailbox, started
// by the wake-up job that rouses the port monitor.
#pragma once

#include <functional>

#include "link/conversations.h"
#include "link/mailbox.h"

namespace panset {

class MailboxLink : public PrinterLink {
  public:
    MailboxLink(MailboxTransport& transport, std::function<void()> wakeUp)
        : transport_(transport), wakeUp_(std::move(wakeUp)) {}

    bool start(std::string& failureText) override;
    bool send(const std::string& bytes) override;
    bool receive(Bytes& reply) override;
    void end() override;

  private:
    MailboxTransport& transport_;
    std::function<void()> wakeUp_;
};

}  // namespace panset
