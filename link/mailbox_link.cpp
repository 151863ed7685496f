/*
 * Maps the link's four steps onto the mailbox transport: start resets the record and fires the
 * optional wake-up, send and receive each post one request, and end posts EndConversation.
 */
#include "link/mailbox_link.h"

namespace panset {

// Never fails, and leaves the failure text as it was.
bool MailboxLink::start(std::string&) {
    transport_.startConversation();
    if (wakeUp_) wakeUp_();
    return true;
}

bool MailboxLink::send(const std::string& bytes) {
    return transport_.postRequest(MailboxCommand::Send,
                                  reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                  bytes.size()) != 0;
}

bool MailboxLink::receive(Bytes& reply) {
    const bool received = transport_.postRequest(MailboxCommand::Receive, nullptr, 0) != 0;
    // The reply is taken from the record whatever the status said.
    const MailboxRecord& record = transport_.buffer();
    reply.assign(record.data(), record.data() + record.replyLength());
    return received;
}

void MailboxLink::end() { transport_.endConversation(); }

}  // namespace panset
