// The printer conversations the commands and the start-up call.
#pragma once

#include <windows.h>

namespace panset {

// Request codes 7 (start-up read), 1 (read), 3 (re-read after defaulting).
// 1 done, 0 failure, -1 another model is connected (code 7 only).
int ReadSettings(int requestCode, HWND owner);

// Request codes 1 (transfer), 2 (defaulting or factory initialising), 8
// (list printing). 1 when every block was sent, 0 otherwise.
int WriteSettings(int requestCode, HWND owner);

// Releases the mailbox mapping at the end of the run.
void CloseMailbox();

}  // namespace panset
