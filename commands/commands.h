// The commands of the main window, written once against the session's
// front end and the link, free of windows, so that every flow (its
// checks, questions, conversations, pauses and messages) runs the same under
// Win32 and in native tests.
#pragma once

#include <string>

#include "files/setting_file.h"
#include "link/conversations.h"
#include "session/printer_target.h"

namespace panset {

// Message texts of the commands.
extern const char kNoResponseText[];
extern const char kConfirmReadText[];
extern const char kConfirmTransferText[];
extern const char kConfirmDefaultText[];
extern const char kConfirmFactoryText[];
extern const char kConfirmListPrintText[];
extern const char kConfirmQuitText[];
extern const char kQuitNoResponseText[];

// What the commands need besides the conversation: the readiness check of
// the chosen printer and the files.
class CommandServices {
  public:
    virtual ~CommandServices() = default;
    // Re-reads the printer from the spooler; a refusal has shown its message.
    virtual Readiness checkPrinterReady() = 0;
    // The dialogs and the file system of the setting-file flows.
    virtual SettingFileHost& files() = 0;
};

// Everything a command reads and changes.
struct CommandContext {
    ConversationContext& conversation;
    CommandServices& services;
};

enum class Command {
    Reading,
    Transferring,
    Defaulting,
    FactoryInitializing,
    ListPrinting,
    FileReading,
    Saving,
};

enum class CommandOutcome {
    Refused,    // the printer is not ready (its message was shown)
    Cancelled,  // the user said no
    Done,
    Failed,  // the printer did not respond (the message was shown)
};

CommandOutcome runCommand(Command command, CommandContext& context);

// The start-up read, after the printer was chosen.
ReadResult runStartUpRead(ConversationContext& context);

// The quit question: Cancel keeps the window; Yes stores the current values
// in the working settings file first, and keeps the window when that fails
// (its message was shown), so the values are not lost; after a lost
// exchange the printer's silence is reported before the window goes.
enum class QuitOutcome { Stay, Close };
QuitOutcome runQuit(CommandContext& context);

// The working settings file of the current panel type: loaded on the
// Ignore path of the start-up, stored at quit.
void loadWorkingSettings(CommandContext& context);
bool storeWorkingSettings(CommandContext& context);

}  // namespace panset
