// The Win32 links of the printer conversations: the real mailbox, the LAN
// library and Sleep.
#include "link/conversations_win.h"

#include "session/program_state.h"

namespace panset {

namespace {

// The mapping lives from the first exchange to the end of the run.
MailboxSection& mailboxRun() {
    static MailboxSection run;
    return run;
}

SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}

bool OpenMailbox() {
    const ProgramState& state = programState();
    return mailboxRun().open(*state.profile, state.useGlobalNames, systemClock());
}

}  // namespace

ProgramLinks::ProgramLinks(ProgramState& state, ConversationUi& ui)
    : state_(state),
      library_(*state.profile, ::GetModuleHandleA(nullptr)),
      lan_(*state.profile, state.printer, library_, systemClock(), ui) {}

bool ProgramLinks::openMailbox() { return OpenMailbox(); }

PrinterLink& ProgramLinks::link(ConnectionKind kind) {
    if (kind == ConnectionKind::Lan) return lan_;
    if (!mailbox_) {
        const std::string document = wakeUpDocumentName(*state_.profile);
        const PrinterTarget printer = state_.printer;
        const bool wide = state_.useWideSpooler;
        mailbox_ =
            std::make_unique<MailboxLink>(mailboxRun().transport(), [printer, wide, document]() {
                StartWakeUpJob(printer.printerName, printer.printerNameWide, wide, document);
            });
    }
    return *mailbox_;
}

Clock& programClock() { return systemClock(); }

void CloseMailbox() { mailboxRun().close(); }

}  // namespace panset
