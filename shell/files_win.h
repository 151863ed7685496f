// The Win32 side of setting files, the working settings file and the trace
// log: the file dialogs, the message boxes and the file system.
#pragma once

#include <cstddef>

#include "files/setting_file.h"

namespace panset {

// The host of the setting-file flows for the program's main window.
SettingFileHost& ProgramFileHost();

// Appends one received block to the trace log when that file already exists.
void AppendTrace(const unsigned char* bytes, std::size_t count);

}  // namespace panset
