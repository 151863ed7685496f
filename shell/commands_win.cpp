/*
 * Connects the portable command flows to Win32 windows. Each entry point builds, on the stack and
 * for one run only, a WindowsUi for the owner window, the ProgramLinks and the two contexts over
 * the shared program state. It then runs one flow and writes the possibly changed panel type back.
 * WindowsUi turns questions into message boxes titled with the profile's caption, and ties the
 * busy notice to its own lifetime. WindowsServices forwards the readiness check and the
 * process-wide setting-file host.
 */
#include "shell/commands_win.h"

#include "shell/files_win.h"
#include "link/conversations_win.h"
#include "shell/printers_win.h"
#include "session/program_state.h"
#include "shell/ui_win.h"

namespace panset {

namespace {

class WindowsUi : public ConversationUi {
  public:
    explicit WindowsUi(HWND owner) : owner_(owner) {}
    // Removes a busy notice that is still up when the flow returns, so none outlives the command
    // that showed it.
    ~WindowsUi() override { destroyBusyNotice(); }
    WindowsUi(const WindowsUi&) = delete;
    WindowsUi& operator=(const WindowsUi&) = delete;

    void showMessage(const std::string& text, int icon) override {
        ShowMessage(MB_OK, text.c_str(), icon, owner_);
    }
    // True only when the user presses OK; Cancel or a failed message box both give false.
    bool confirm(const std::string& question) override {
        return MessageBoxA(owner_, question.c_str(), caption(), MB_OKCANCEL | MB_ICONQUESTION) ==
               IDOK;
    }
    // Any result other than Yes or No, including a failed box returning 0, counts as Cancel.
    QuitAnswer askQuit(const std::string& question) override {
        switch (
            MessageBoxA(owner_, question.c_str(), caption(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
            case IDYES:
                return QuitAnswer::Yes;
            case IDNO:
                return QuitAnswer::No;
            default:
                return QuitAnswer::Cancel;
        }
    }
    void showBusyNotice(const std::string& text) override {
        notice_ = CreateBusyNotice(text.c_str());
    }
    // Clearing the handle makes a second call do nothing; the destructor relies on this.
    void destroyBusyNotice() override {
        if (notice_ != nullptr) DestroyBusyNotice(notice_);
        notice_ = nullptr;
    }
    void setBusyCursor(bool wait) override { SetBusyCursor(wait); }
    void refreshPage() override { RefreshVisiblePage(); }
    void collectPage() override { CollectVisiblePage(); }
    void printFinished() override { RunPrintFinishedDialog(MainWindow()); }
    void trace(const Bytes& reply) override { AppendTrace(reply.data(), reply.size()); }

  private:
    // Reads the caption from the linked program's profile, not from the state's profile.
    static const char* caption() { return currentProfile().caption.c_str(); }

    HWND owner_;
    HWND notice_ = nullptr;
};

class WindowsServices : public CommandServices {
  public:
    Readiness checkPrinterReady() override { return CheckPrinterReady(); }
    SettingFileHost& files() override { return ProgramFileHost(); }
};

// Runs `body` on the program state with this front end's links and windows;
// the panel type a read decodes becomes the program's.
template <typename Body>
auto withProgramContext(HWND owner, Body body) {
    ProgramState& state = programState();
    PanelType panel = panelType();
    // Declared before links and the contexts, so it is destroyed after them; its destructor
    // removes any leftover busy notice.
    WindowsUi ui(owner);
    ProgramLinks links(state, ui);
    ConversationContext conversation{state, panel, links, programClock(), ui};
    WindowsServices services;
    CommandContext context{conversation, services};
    const auto result = body(context);
    // Runs only after body has returned, copying the local panel value, as the conversation left
    // it, back into the program's setting.
    setPanelType(panel);
    return result;
}

}  // namespace

CommandOutcome RunCommand(Command command, HWND owner) {
    // The command is captured by value; the lambda's result becomes the outcome returned here.
    return withProgramContext(owner,
                              [command](CommandContext& c) { return runCommand(command, c); });
}

StartUpOutcome RunStartUp(HWND owner, StartUpDialogs& dialogs) {
    return withProgramContext(owner,
                              [&dialogs](CommandContext& c) { return runStartUp(c, dialogs); });
}

QuitOutcome RunQuit(HWND owner) {
    return withProgramContext(owner, [](CommandContext& c) { return runQuit(c); });
}

}  // namespace panset
