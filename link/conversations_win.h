// The Win32 links of the printer conversations: the mailbox mapping kept for
// the run, the wake-up job, the LAN library, and Sleep.
#pragma once

#include <memory>

#include "link/conversations.h"
#include "link/lan_library_win.h"
#include "link/lan_link.h"
#include "link/mailbox_link.h"
#include "link/mailbox_win.h"

namespace panset {

// The links of one conversation of the program.
class ProgramLinks : public LinkProvider {
  public:
    ProgramLinks(ProgramState& state, ConversationUi& ui);
    bool openMailbox() override;
    PrinterLink& link(ConnectionKind kind) override;

  private:
    ProgramState& state_;
    LoadedLanLibrary library_;
    LanLink lan_;
    std::unique_ptr<MailboxLink> mailbox_;
};

// The real clock of the conversations.
Clock& programClock();

// Releases the mailbox mapping at the end of the run.
void CloseMailbox();

}  // namespace panset
