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
        // The printer as chosen when the conversation starts: the start-up may
        // choose another one between two reads.
        mailbox_ = std::make_unique<MailboxLink>(mailboxRun().transport(), [this]() {
            const PrinterTarget& printer = state_.printer;
            StartWakeUpJob(printer.printerName, printer.printerNameWide, state_.useWideSpooler,
                           wakeUpDocumentName(*state_.profile));
        });
    }
    return *mailbox_;
}

Clock& programClock() { return systemClock(); }

void CloseMailbox() { mailboxRun().close(); }

}  // namespace panset
