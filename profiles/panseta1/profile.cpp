/*
 * Builds the TR5100 profile for PANSETA1 once, filling the program's own fields and leaving the
 * generated ones to withProgramValues.
 */
#include "settings/catalogues.h"
#include "profiles/common/program_profile.h"

namespace panset {

// Each pair of extensions, filters and INI names holds two different entries, where the PANSET
// profile repeats one. The answer "TR5100  " is padded to eight characters, and model code 16 is
// both the driver's code and the default.
const ModelProfile& profilePanseta1() {
    static const ModelProfile profile = withProgramValues({
        .programStemLower = "panseta1",
        .modelsServed = "TR5100",
        .caption = "PANSET",
        .aboutText = "Printer Utility\nPANSET  V2.02\n\n\n",
        .helpFile = "PANSETA1.CHM",
        .traceLog = "c:\\panset.log",
        .driverNames = {{.name = "Korvent TR5100", .modelCode = 16}},
        .modelAnswers = {{.name = "TR5100  ", .modelCode = 16}},
        .firmwareCodes = {"01A", "02B", "03C"},
        .hasPanelType = true,
        .asksPanelType = false,
        .settingFileExt = {"a1f", "a1c"},
        .settingFileFilter = {"A1F(*.a1f)", "A1C(*.a1c)"},
        .modelIni = {"panseta1.ini", "panseta1c.ini"},
        .lan = kLxlinkBinding,
        .monitorWord = "TR5x00",
        .mapSuffix = " RemotePanel LM Connection MapFile",
        .catalogue = &cataloguePanseta1(),
        .programFolderFromExe = false,
        .defaultModelCode = 16,
        .traits = kTr5x00Traits,
    });
    return profile;
}

}  // namespace panset
