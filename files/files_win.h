// Setting files, the working settings file and the trace log.
#pragma once

#include <cstddef>

namespace panset {

void OpenSettingFile();
void SaveSettingFile();

void LoadWorkingSettings();
void StoreWorkingSettings();

// Appends one received block to the trace log when that file already exists.
void AppendTrace(const unsigned char* bytes, std::size_t count);

}  // namespace panset
