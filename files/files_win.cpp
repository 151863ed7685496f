// Setting files, the working settings file and the trace log (Win32 side).
#include "files/files_win.h"

#include <windows.h>

#include "settings/profile.h"
#include "shell/program_state.h"

namespace panset {

// First cut: the commands are accepted and do nothing yet, the working
// settings start from the defaults and nothing is traced.
void OpenSettingFile() {}
void SaveSettingFile() {}

void LoadWorkingSettings() {
    ProgramState& state = programState();
    if (state.profile != nullptr && state.profile->catalogue != nullptr)
        state.settingValues = state.profile->catalogue->defaults();
}

void StoreWorkingSettings() {}

void AppendTrace(const unsigned char*, std::size_t) {}

}  // namespace panset
