/*
 * Answers one mailbox record from the PrinterSimulator. Idle and EndConversation open and close a
 * conversation, while Send and Receive move bytes. The return value tells the caller whether to
 * copy the record back.
 */
#include "tools/simulator/mailbox_server.h"

#include <cstring>

namespace panset {

bool MailboxServer::serve(MailboxRecord& record) {
    const auto command = static_cast<MailboxCommand>(record.command());
    switch (command) {
        case MailboxCommand::Idle:
            // Only the first Idle of a conversation wakes the printer.
            if (!inConversation_) {
                inConversation_ = true;
                printer_.wake();
            }
            return false;
        case MailboxCommand::EndConversation:
            if (inConversation_) {
                inConversation_ = false;
                printer_.endConversation();
            }
            return false;
        case MailboxCommand::Send:
        case MailboxCommand::Receive:
            break;
        default:
            return false;
    }
    if (record.status() != static_cast<std::uint32_t>(MailboxStatus::Pending)) return false;
    // A stalled printer leaves the record pending, so the host never sees it served.
    if (printer_.stalled()) return false;
    inConversation_ = true;
    bool ok = false;
    if (command == MailboxCommand::Send) {
        ok = printer_.hostSend(record.data(), record.replyLength());
    } else {
        Bytes answer;
        ok = printer_.hostReceive(answer);
        const std::size_t count =
            answer.size() > kMailboxDataSize ? kMailboxDataSize : answer.size();
        if (count > 0) std::memcpy(record.data(), answer.data(), count);
        record.setLength(static_cast<std::uint32_t>(count));
    }
    record.setStatus(static_cast<std::uint32_t>(ok ? MailboxStatus::Done : MailboxStatus::Failed));
    ++served_;
    return true;
}

}  // namespace panset
