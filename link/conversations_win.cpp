// The Win32 binding of the printer conversations.
#include "link/conversations_win.h"

namespace panset {

int ReadSettings(int, HWND) { return 0; }

int WriteSettings(int, HWND) { return 0; }

void CloseMailbox() {}

}  // namespace panset
