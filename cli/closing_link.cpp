/*
 * Wraps another PrinterLink so that a conversation ends with a closing block, a settings answer is
 * gathered over several reads, and no new block starts after a stop request. start clears the
 * flags for one conversation. send sorts each block as the start token, a settings query, a
 * payload or a closing block, and notes what went out. receive keeps reading only after a settings
 * query. end sends the EXIT token when something went out but no closing block did, then ends the
 * inner link. Calls go start, then send and receive, then end.
 */
#include "cli/closing_link.h"

#include <algorithm>

#include "cli/stop_request.h"

namespace panset {
namespace cli {

namespace {

bool holds(const std::string& bytes, const std::string& token) {
    return bytes.find(token) != std::string::npos;
}

}  // namespace

bool ClosingLink::start(std::string& failureText) {
    anySent_ = closed_ = payloadSent_ = refusedForStop_ = reading_ = false;
    if (stopRequested()) {
        failureText = "stopped before the conversation began";
        refusedForStop_ = true;
        started_ = false;
        return false;
    }
    started_ = inner_.start(failureText);
    return started_;
}

bool ClosingLink::send(const std::string& bytes) {
    std::string block = bytes;
    const bool closing = holds(block, kExitToken);
    if (stopRequested()) {
        if (!closing) {
            refusedForStop_ = true;
            return false;
        }
        // SAVE completes a stream that went out; otherwise only EXIT.
        if (block != kExitToken && !(block == kSaveBlock && payloadSent_)) block = kExitToken;
    }
    if (block == kStartToken) {
        // Nothing else to note.
    } else if (holds(block, kNvramQuery)) {
        reading_ = true;
        request_ = holds(block, kModelQuery) ? ReadRequest::StartUp : ReadRequest::Reading;
    } else if (!closing || block == kListBlock) {
        payloadSent_ = true;
    }
    anySent_ = true;
    // A closing block that could not go out is not tried again: the link
    // is lost then.
    if (closing) closed_ = true;
    return inner_.send(block);
}

bool ClosingLink::receive(Bytes& reply) {
    if (!inner_.receive(reply)) return false;
    if (!reading_) return true;
    // One deadline, taken after the first reply, bounds all the later reads together rather than
    // each read on its own.
    const std::int64_t until = clock_.nowMilliseconds() + moreWithinMs_;
    while (reply.size() < kReplyCapacity && !complete_(reply, request_) && more_() &&
           !stopRequested() && clock_.nowMilliseconds() < until) {
        Bytes more;
        const bool received = inner_.receive(more);
        const std::size_t room = kReplyCapacity - reply.size();
        // Only the room left under kReplyCapacity is kept from each read; any bytes past it are
        // dropped.
        reply.insert(reply.end(), more.begin(),
                     more.begin() + static_cast<std::ptrdiff_t>(std::min(room, more.size())));
        if (!received) break;
    }
    return true;
}

void ClosingLink::end() {
    if (!started_) return;
    started_ = false;
    if (anySent_ && !closed_) inner_.send(kExitToken);
    inner_.end();
}

}  // namespace cli
}  // namespace panset
