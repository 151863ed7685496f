// Fuzz target: what comes back through the mailbox. The monitor's record
// (any length and status) is taken by the program's transport and link;
// the program's bytes are taken by the printer simulator behind the monitor.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "link/mailbox.h"
#include "link/mailbox_link.h"
#include "settings/profile.h"
#include "tools/simulator/mailbox_server.h"

using namespace panset;

namespace {

class FuzzedView : public MailboxView {
  public:
    explicit FuzzedView(const MailboxRecord& reply) : reply_(reply) {}
    bool copyIn(const MailboxRecord&) override { return true; }
    bool copyOut(MailboxRecord& record) override {
        record = reply_;
        if (record.status() == 0) record.setStatus(2);  // no endless poll
        return true;
    }

  private:
    MailboxRecord reply_;
};

class NoClock : public Clock {
  public:
    void sleep(int milliseconds) override { now_ += milliseconds; }
    std::int64_t nowMilliseconds() override { return now_; }

  private:
    std::int64_t now_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto profiles = allProfiles();
    const ModelProfile& profile = *profiles[data[0] % profiles.size()];
    ++data;
    --size;

    MailboxRecord reply;
    std::memcpy(reply.raw(), data, size < kMailboxSize ? size : kMailboxSize);
    FuzzedView view(reply);
    NoClock clock;
    MailboxTransport transport(view, clock, oddStatusRule(profile));
    MailboxLink link(transport, nullptr);
    Bytes bytes;
    link.receive(bytes);
    if (bytes.size() > kMailboxDataSize) __builtin_trap();

    // The same bytes as what a program sends the monitor.
    PrinterSimulator printer(profile, {});
    MailboxServer server(printer);
    MailboxRecord request;
    request.setCommand(2);
    std::memcpy(request.data(), data, size < kMailboxDataSize ? size : kMailboxDataSize);
    request.setLength(static_cast<std::uint32_t>(size));
    server.serve(request);
    request.setCommand(1);
    request.setStatus(0);
    server.serve(request);
    if (request.length() > kMailboxDataSize) __builtin_trap();
    return 0;
}
