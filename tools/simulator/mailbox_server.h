// The port monitor's side of the mailbox, with the printer simulator behind
// it: serves one request record at a time. Shared by the Win32 monitor
// stand-in and the native tests.
#pragma once

#include "link/mailbox.h"
#include "tools/simulator/printer_simulator.h"

namespace panset {

class MailboxServer {
  public:
    explicit MailboxServer(PrinterSimulator& printer) : printer_(printer) {}

    // Looks at the record as copied out of the shared view and answers a
    // pending request in it. Returns true when the record was changed and
    // must be copied back.
    bool serve(MailboxRecord& record);

    int served() const { return served_; }

  private:
    PrinterSimulator& printer_;
    bool inConversation_ = false;
    int served_ = 0;
};

}  // namespace panset
