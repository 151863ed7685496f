/*
 * Builds the TR5100Ace profile for PANSETA2 once, with the generated program values added by
 * withProgramValues.
 */
#include "settings/catalogues.h"
#include "profiles/common/program_profile.h"

namespace panset {

// Two driver names, differing in case and the trailing N, map to model code 16, as the single
// answer "TR5100-E" does. This profile binds to the NP link rather than the LX link and logs to
// its own trace file.
const ModelProfile& profilePanseta2() {
    static const ModelProfile profile = withProgramValues({
        .programStemLower = "panseta2",
        .modelsServed = "TR5100Ace",
        .caption = "PANSET for TR5100Ace ",
        .aboutText = "Printer Utility\nPANSET for TR5100Ace V1.0.1.0\n\n\n",
        .helpFile = "PANSETA2.CHM",
        .traceLog = "c:\\panseta2.log",
        .driverNames = {{.name = "Korvent TR5100Ace", .modelCode = 16},
                        {.name = "KORVENT TR5100AceN", .modelCode = 16}},
        .modelAnswers = {{.name = "TR5100-E", .modelCode = 16}},
        .firmwareCodes = {"01A", "02B", "03C", "04D"},
        .hasPanelType = true,
        .asksPanelType = false,
        .settingFileExt = {"a2f", "a2c"},
        .settingFileFilter = {"A2F(*.a2f)", "A2C(*.a2c)"},
        .modelIni = {"tr51ace.ini", "tr51acel.ini"},
        .lan = kNplinkBinding,
        .monitorWord = "PXWATCH",
        .mapSuffix = " RemotePanel Connection MapFile",
        .catalogue = &cataloguePanseta2(),
        .programFolderFromExe = false,
        .defaultModelCode = 16,
        .traits = kAceTraits,
    });
    return profile;
}

}  // namespace panset
