// The Win32 links of the printer conversations: the real mailbox, the LAN
// library and Sleep.
#include "link/conversations_win.h"

#include "session/program_state.h"

namespace panset {

namespace {

// The mapping lives from the first exchange to the end of the run.
struct MailboxRun {
    HANDLE mapping = nullptr;
    void* view = nullptr;
    std::unique_ptr<SectionView> section;
    std::unique_ptr<MailboxTransport> transport;  // holds the request buffer
};

MailboxRun& mailboxRun() {
    static MailboxRun run;
    return run;
}

SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}

bool OpenMailbox() {
    MailboxRun& run = mailboxRun();
    if (run.mapping != nullptr) return true;
    const ProgramState& state = programState();
    const std::string name = mailboxMapName(*state.profile, state.useGlobalNames);
    HANDLE mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          static_cast<DWORD>(kMailboxSize), name.c_str());
    if (mapping == nullptr) return false;
    void* view = ::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kMailboxSize);
    if (view == nullptr) {
        ::CloseHandle(mapping);
        return false;
    }
    run.mapping = mapping;
    run.view = view;
    run.section =
        std::make_unique<SectionView>(mapMutexName(*state.profile, state.useGlobalNames), view);
    run.transport = std::make_unique<MailboxTransport>(*run.section, systemClock(),
                                                       oddStatusRule(*state.profile));
    run.transport->initialise();
    return true;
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
            std::make_unique<MailboxLink>(*mailboxRun().transport, [printer, wide, document]() {
                StartWakeUpJob(printer.printerName, printer.printerNameWide, wide, document);
            });
    }
    return *mailbox_;
}

Clock& programClock() { return systemClock(); }

void CloseMailbox() {
    MailboxRun& run = mailboxRun();
    if (run.view != nullptr) ::UnmapViewOfFile(run.view);
    if (run.mapping != nullptr) ::CloseHandle(run.mapping);
    run.transport.reset();
    run.section.reset();
    run.view = nullptr;
    run.mapping = nullptr;
}

}  // namespace panset
