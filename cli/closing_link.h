// A conversation's link as the command-line program holds it, around the
// mailbox or LAN link the conversations use:
// - every conversation that sent anything ends with a closing block: when
//   the conversation itself sends none (another model answered, a send
//   failed), "EXIT   \r" goes before the link is closed;
// - a settings answer is read until it is complete, while bytes keep
//   coming and within a bound, at most 4096 bytes;
// - after a stop request no new block is started: a query, a settings
//   stream or a command is refused, so the conversation takes its failure
//   way out, and the closing block it then sends (or this link sends) ends
//   it; a write whose stream went out still ends with its SAVE.
#pragma once

#include <functional>
#include <string>

#include "link/conversations.h"

namespace panset {
namespace cli {

class ClosingLink : public PrinterLink {
  public:
    // Whether `answer` to a read of `request` is complete.
    using AnswerComplete = std::function<bool(const Bytes& answer, ReadRequest request)>;
    // Whether another read can bring more: the last one brought bytes.
    using MoreMayCome = std::function<bool()>;

    ClosingLink(PrinterLink& inner, Clock& clock, AnswerComplete complete, MoreMayCome more,
                int moreWithinMs)
        : inner_(inner),
          clock_(clock),
          complete_(std::move(complete)),
          more_(std::move(more)),
          moreWithinMs_(moreWithinMs) {}

    bool start(std::string& failureText) override;
    bool send(const std::string& bytes) override;
    bool receive(Bytes& reply) override;
    void end() override;

    // What happened in the conversation, for naming how it ended.
    bool started() const { return started_; }
    bool refusedForStop() const { return refusedForStop_; }

  private:
    PrinterLink& inner_;
    Clock& clock_;
    AnswerComplete complete_;
    MoreMayCome more_;
    int moreWithinMs_;
    bool started_ = false;
    bool anySent_ = false;
    bool closed_ = false;       // a block with "EXIT   \r" was sent
    bool payloadSent_ = false;  // a settings stream or a command went out
    bool refusedForStop_ = false;
    bool reading_ = false;  // the last block asked for the settings
    ReadRequest request_ = ReadRequest::Reading;
};

}  // namespace cli
}  // namespace panset
