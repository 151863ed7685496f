// The program state created at start-up and kept for the whole run. One
// instance per program; portable code takes what it needs as parameters,
// the Win32 layer reaches it through programState().
#pragma once

#include <string>

#include "printers/printer_target.h"
#include "settings/catalogue.h"
#include "settings/profile.h"

namespace panset {

struct ProgramState {
    const ModelProfile* profile = nullptr;
    SettingValues settingValues;  // the current values the pages show
    SettingValues readValues;     // filled by a settings read
    PrinterTarget printer;        // the chosen printer
    int firmwareLevel = 0;
    int reportedModelCode = 0;
    bool lastExchangeFailed = false;
    bool factoryInitRequested = false;
    bool useGlobalNames = false;
    bool useWideSpooler = false;
    std::string programFolder;  // at most 259 characters
    std::string dataFolder;     // at most 259 characters
    int visiblePage = 0;        // index of the visible page, 0..4
};

ProgramState& programState();

// Sizes the value arrays for the profile and presets the printer's model code.
void initProgramState(ProgramState& state, const ModelProfile& profile);

}  // namespace panset
