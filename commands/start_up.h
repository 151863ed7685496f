// The start-up after the main window is up: the printer selection, the
// start-up read, and what the user chooses when that read fails, as one
// portable flow. The front end only runs its dialogs.
#pragma once

#include "commands/commands.h"
#include "printers/port_rules.h"

namespace panset {

extern const char kOtherModelConnectedText[];
extern const char kStartUpReadFailedText[];

// The user's answer to the Abort / Retry / Ignore question after a failed
// start-up read.
enum class FailedReadAnswer { Abort, Retry, Ignore };

// The dialogs of the start-up.
class StartUpDialogs {
  public:
    virtual ~StartUpDialogs() = default;
    // The printer selection; on Chosen the state's printer is the chosen one.
    virtual SelectionEnd selectPrinter() = 0;
    // Called when a printer is chosen, right before the start-up read, and
    // after it with the panel type the read leaves, which is the program's
    // from then on.
    virtual void beforeRead() = 0;
    virtual void afterRead(PanelType panel) = 0;
    virtual FailedReadAnswer askAfterFailedRead(const char* question) = 0;
    // The panel-type question: the type chosen, or false when it was cancelled.
    virtual bool askPanelType(PanelType& chosen) = 0;
};

enum class StartUpOutcome {
    End,              // the program ends
    PrinterRead,      // the values are the printer's
    WorkingSettings,  // Ignore: the working settings file's values are loaded; no printer
};

// Selects a printer and reads it, until a read succeeds or the user ends the
// program or works on without the printer. A printer of another model, a
// refused port and a read of another model select again; a failed read asks
// Abort (end), Retry (select again) or Ignore (the working settings file, after
// the panel-type question where the model asks it; cancelling that asks again).
StartUpOutcome runStartUp(CommandContext& context, StartUpDialogs& dialogs);

}  // namespace panset
