// The program state created at start-up and kept for the whole run: the
// current and read values, the chosen printer, the panel type and the flags
// the commands share. One instance per program; the core takes what it needs
// as parameters, the front end reaches it through programState().
#pragma once

#include <string>

#include "session/printer_target.h"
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

// Run-time panel type, LED at start. Only profiles with a panel type hold LCD.
PanelType panelType();
void setPanelType(PanelType type);

}  // namespace panset
