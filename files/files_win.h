// Setting files, the working settings file and the trace log.
#pragma once

#include <cstddef>

namespace panset {

// The File Reading and Saving commands: the file dialogs on the current
// SettingValues and the visible page.
void OpenSettingFile();
void SaveSettingFile();

// The working settings file of the current panel type in the DataFolder:
// loaded on the Ignore path at start-up (defaults when missing or short),
// stored at quit when the user asks for it.
void LoadWorkingSettings();
void StoreWorkingSettings();

// Appends one received block to the trace log when that file already exists.
void AppendTrace(const unsigned char* bytes, std::size_t count);

// Writes the full name of the working settings file of the current panel
// type into `buffer` (260 bytes, always terminated, cut when longer) and
// returns it.
char* WorkingSettingsPath(char* buffer);

}  // namespace panset
