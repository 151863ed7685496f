// The Win32 binding of the printer conversations: the real mailbox, the
// LAN library, Sleep and the shell's user-interface operations.
#include "link/conversations_win.h"

#include <memory>

#include "files/files_win.h"
#include "link/conversations.h"
#include "link/lan_library_win.h"
#include "link/mailbox_link.h"
#include "link/mailbox_win.h"
#include "shell/program_state.h"
#include "shell/ui_win.h"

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

class WindowsUi : public ConversationUi {
  public:
    explicit WindowsUi(HWND owner) : owner_(owner) {}
    ~WindowsUi() override { destroyBusyNotice(); }
    WindowsUi(const WindowsUi&) = delete;
    WindowsUi& operator=(const WindowsUi&) = delete;

    void showBusyNotice(const std::string& text) override {
        notice_ = CreateBusyNotice(text.c_str());
    }
    void destroyBusyNotice() override {
        if (notice_ != nullptr) DestroyBusyNotice(notice_);
        notice_ = nullptr;
    }
    void setBusyCursor(bool wait) override { SetBusyCursor(wait); }
    void showMessage(const std::string& text, int icon, int itemErrorCode) override {
        ShowMessage(MB_OK, text.c_str(), icon, itemErrorCode, owner_);
    }
    void refreshPage() override { RefreshVisiblePage(); }
    void collectPage() override { CollectVisiblePage(); }
    void printFinished() override { RunPrintFinishedDialog(MainWindow()); }
    void trace(const Bytes& reply) override { AppendTrace(reply.data(), reply.size()); }

  private:
    HWND owner_;
    HWND notice_ = nullptr;
};

class WindowsLinks : public LinkProvider {
  public:
    WindowsLinks(ProgramState& state, ConversationUi& ui)
        : state_(state),
          library_(*state.profile, ::GetModuleHandleA(nullptr)),
          lan_(*state.profile, state.printer, library_, systemClock(), ui) {}

    bool openMailbox() override { return OpenMailbox(); }

    PrinterLink& link(ConnectionKind kind) override {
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

  private:
    ProgramState& state_;
    LoadedLanLibrary library_;
    LanLink lan_;
    std::unique_ptr<MailboxLink> mailbox_;
};

template <typename Conversation>
int RunConversation(int requestCode, HWND owner, Conversation conversation) {
    ProgramState& state = programState();
    PanelType panel = panelType();
    WindowsUi ui(owner);
    WindowsLinks links(state, ui);
    ConversationContext context{state, panel, links, systemClock(), ui};
    const int result = conversation(requestCode, context);
    setPanelType(panel);
    return result;
}

}  // namespace

int ReadSettings(int requestCode, HWND owner) {
    return RunConversation(requestCode, owner, readSettings);
}

int WriteSettings(int requestCode, HWND owner) {
    return RunConversation(requestCode, owner, writeSettings);
}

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
