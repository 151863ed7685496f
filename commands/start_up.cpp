/*
 * Brings the program from printer selection to working values in one loop. Each pass asks for a
 * printer, shows any message the selection decision gives, and runs the start-up read between the
 * front end's beforeRead and afterRead. A failed read leads to the Abort / Retry / Ignore
 * question. Only Ignore loads the working settings file.
 */
#include "commands/start_up.h"

namespace panset {

const char kOtherModelConnectedText[] =
    "Different printer is connected. \n Confirm the connected printer";
const char kStartUpReadFailedText[] = "Failure in reading settings from printer. \n Continue?";

namespace {

// What the start-up does after a failed read.
enum class AfterFailedRead { End, SelectAgain, WorkWithoutPrinter };

// Loops only when the panel-type question under Ignore is cancelled, so the Abort / Retry / Ignore
// question is asked again.
AfterFailedRead afterFailedRead(ConversationContext& c, StartUpDialogs& dialogs) {
    for (;;) {
        switch (dialogs.askAfterFailedRead(kStartUpReadFailedText)) {
            case FailedReadAnswer::Abort:
                return AfterFailedRead::End;
            case FailedReadAnswer::Retry:
                return AfterFailedRead::SelectAgain;
            case FailedReadAnswer::Ignore:
                // Models that do not ask the panel type keep the current one. Otherwise the chosen
                // type is written into c.panel before the working settings are loaded.
                if (!c.state.profile->asksPanelType || dialogs.askPanelType(c.panel)) {
                    return AfterFailedRead::WorkWithoutPrinter;
                }
                break;  // the question again
        }
    }
}

}  // namespace

StartUpOutcome runStartUp(CommandContext& context, StartUpDialogs& dialogs) {
    ConversationContext& c = context.conversation;
    for (;;) {
        const SelectionDecision decision =
            decideSelection(dialogs.selectPrinter(), c.state.printer);
        if (decision.message.text != nullptr) {
            c.ui.showMessage(decision.message.text, decision.message.icon);
        }
        if (decision.next == SelectionNext::EndProgram) return StartUpOutcome::End;
        if (decision.next == SelectionNext::ShowAgain) continue;

        dialogs.beforeRead();
        const ReadResult read = runStartUpRead(c);
        // Called whether or not the read succeeded, so the front end always learns the panel type
        // the read left.
        dialogs.afterRead(c.panel);
        if (read == ReadResult::Done) return StartUpOutcome::PrinterRead;
        // A read of another model shows a warning and goes back to the selection without the
        // failed-read question.
        if (read == ReadResult::OtherModel) {
            c.ui.showMessage(kOtherModelConnectedText, IDI_PRINTER_WARNING);
            continue;
        }
        switch (afterFailedRead(c, dialogs)) {
            case AfterFailedRead::End:
                return StartUpOutcome::End;
            case AfterFailedRead::SelectAgain:
                continue;
            case AfterFailedRead::WorkWithoutPrinter:
                // Loaded after any panel-type choice, so the file of that panel type is the one
                // read.
                loadWorkingSettings(context);
                return StartUpOutcome::WorkingSettings;
        }
    }
}

}  // namespace panset
