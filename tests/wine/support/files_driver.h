// Helpers of the setting file tests: raw file contents, choosing the
// printer at start-up, and quitting through the quit question.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/driver/wine_test.h"

namespace wtest {

// The whole file, empty when it cannot be read.
std::vector<std::uint8_t> fileBytes(const std::string& path);
bool fileExists(const std::string& path);

// Starts the program and chooses the printer in its selection dialog;
// false when the dialog or the printer's row did not show.
bool startAndSelect(Process& process, const char* program, const char* printer);

// Waits for a settings conversation to run: its busy notice (the dialog
// with text control 1054) shows within `appearMs`, then goes away within
// `endMs`. False when it never showed or did not go away.
bool waitConversation(DWORD processId, DWORD appearMs, DWORD endMs);

// Closes the main window, answers the quit question with `answer`, then
// acknowledges any later message until the program has ended.
void quitProgram(Process& process, HWND mainWindow, int answer);

}  // namespace wtest
