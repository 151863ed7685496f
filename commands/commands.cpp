/*
 * Runs the main window's commands against the conversation context. Commands on setting files go
 * straight to the file flows. Commands that talk to the printer go through a readiness check, a
 * confirmation, the conversations, and the no-response message on failure. Also holds the start-up
 * read, loading and storing of the working settings file, and the quit question. Every
 * setting-file flow gets the same bundle from fileContext.
 */
#include "commands/commands.h"

namespace panset {

const char kNoResponseText[] =
    "There is no response from Printer.\n\nThe current status is that Printer is not "
    "connected, Power off, or Offline.\n\nRe-start up the printer";
const char kConfirmReadText[] = "Get the setting information from Printer. \n\n Is it OK?";
const char kConfirmTransferText[] = "Change to the setting value?";
const char kConfirmDefaultText[] = "Return the settings to the factory default value?";
const char kConfirmFactoryText[] = "Return the all settings to the factory default value?";
const char kConfirmListPrintText[] = "Print Setup list. \n\n Is it OK?";
const char kConfirmQuitText[] = "Quit PANSET. \n\n Save the setting value?";
const char kQuitNoResponseText[] = "No response from Printer. Turn on the printer";

namespace {

// The printer takes a moment to settle after DEFAULT or INITIAL before it
// answers the re-read.
constexpr int kDefaultingPauseMs = 2000;

// Returns null for the file commands; runCommand returns before asking for them, so confirm never
// receives null.
const char* confirmationOf(Command command) {
    switch (command) {
        case Command::Reading:
            return kConfirmReadText;
        case Command::Transferring:
            return kConfirmTransferText;
        case Command::Defaulting:
            return kConfirmDefaultText;
        case Command::FactoryInitializing:
            return kConfirmFactoryText;
        case Command::ListPrinting:
            return kConfirmListPrintText;
        case Command::FileReading:
        case Command::Saving:
            break;
    }
    return nullptr;
}

// Defaulting and factory initialising: the write, a pause, and the re-read
// that shows what the printer now holds.
bool defaultAndReread(ConversationContext& c) {
    // When the write fails there is no pause and no re-read.
    if (!writeSettings(WriteRequest::Defaulting, c)) return false;
    c.clock.sleep(kDefaultingPauseMs);
    // Only Done counts; any other read result makes the command fail.
    return readSettings(ReadRequest::AfterDefaulting, c) == ReadResult::Done;
}

bool runConversations(Command command, ConversationContext& c) {
    switch (command) {
        case Command::Reading:
            return readSettings(ReadRequest::Reading, c) == ReadResult::Done;
        case Command::Transferring:
            return writeSettings(WriteRequest::Transferring, c);
        case Command::Defaulting:
            return defaultAndReread(c);
        // Both kinds of reset send the same Defaulting write; the flag is the only thing that
        // marks the factory case for the conversations. It is cleared whatever the outcome, so
        // later writes do not inherit it.
        case Command::FactoryInitializing: {
            c.state.factoryInitRequested = true;
            const bool done = defaultAndReread(c);
            c.state.factoryInitRequested = false;
            return done;
        }
        case Command::ListPrinting:
            return writeSettings(WriteRequest::ListPrinting, c);
        case Command::FileReading:
        case Command::Saving:
            break;
    }
    // Reached only for the file commands, which runCommand handles before calling here.
    return false;
}

// Dereferences the state's profile, so a profile must be set before any file flow runs.
SettingFileContext fileContext(ConversationContext& c) {
    return {*c.state.profile,      c.panel,
            c.state.dataFolder,    c.state.printer.modelCode,
            c.state.firmwareLevel, c.state.settingValues};
}

}  // namespace

CommandOutcome runCommand(Command command, CommandContext& context) {
    ConversationContext& c = context.conversation;
    // File commands need no printer and ask no question, and they report Done whatever the file
    // flow did.
    if (command == Command::FileReading || command == Command::Saving) {
        SettingFileContext files = fileContext(c);
        if (command == Command::FileReading) {
            openSettingFile(context.services.files(), files);
        } else {
            saveSettingFile(context.services.files(), files);
        }
        return CommandOutcome::Done;
    }
    if (context.services.checkPrinterReady() != Readiness::Ready) return CommandOutcome::Refused;
    // A refusal or a No happens before any exchange, so the printer is not touched.
    if (!c.ui.confirm(confirmationOf(command))) return CommandOutcome::Cancelled;
    if (runConversations(command, c)) return CommandOutcome::Done;
    // Any false from the conversations, including a failed write, is reported as the printer not
    // responding.
    c.ui.showMessage(kNoResponseText, IDI_PRINTER_ERROR);
    return CommandOutcome::Failed;
}

ReadResult runStartUpRead(ConversationContext& context) {
    // Each start-up read begins at firmware level 0, so a level from a printer read earlier in the
    // start-up loop does not carry over.
    context.state.firmwareLevel = 0;
    return readSettings(ReadRequest::StartUp, context);
}

void loadWorkingSettings(CommandContext& context) {
    SettingFileContext files = fileContext(context.conversation);
    loadWorkingSettings(context.services.files(), files);
}

bool storeWorkingSettings(CommandContext& context) {
    SettingFileContext files = fileContext(context.conversation);
    return storeWorkingSettings(context.services.files(), files);
}

QuitOutcome runQuit(CommandContext& context) {
    ConversationContext& c = context.conversation;
    const QuitAnswer answer = c.ui.askQuit(kConfirmQuitText);
    if (answer == QuitAnswer::Cancel) return QuitOutcome::Stay;
    // No closes without storing; Yes stays open when the store fails.
    if (answer == QuitAnswer::Yes && !storeWorkingSettings(context)) return QuitOutcome::Stay;
    // Shown whichever way the user answered, once the window is sure to close.
    if (c.state.lastExchangeFailed) c.ui.showMessage(kQuitNoResponseText, IDI_PRINTER_ERROR);
    return QuitOutcome::Close;
}

}  // namespace panset
