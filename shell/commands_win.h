// The commands on the program's own state, with the windows of this front
// end: messages and questions owned by `owner`, the busy notice, the pages,
// the spooler's readiness check and the file dialogs.
#pragma once

#include <windows.h>

#include "commands/commands.h"
#include "commands/start_up.h"

namespace panset {

CommandOutcome RunCommand(Command command, HWND owner);
StartUpOutcome RunStartUp(HWND owner, StartUpDialogs& dialogs);
QuitOutcome RunQuit(HWND owner);

}  // namespace panset
