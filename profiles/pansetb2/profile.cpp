/*
 * Builds the TR5300Ace profile for PANSETB2 once, with the generated program values added by
 * withProgramValues.
 */
#include "settings/catalogues.h"
#include "profiles/common/program_profile.h"

namespace panset {

// Two driver names, differing in case and the trailing N, map to model code 16, as the answer
// "TR5300-E" does. Unlike the TR5100Ace profile it sets asksPanelType, and it binds to the NP link
// with its own trace file.
const ModelProfile& profilePansetb2() {
    static const ModelProfile profile = withProgramValues({
        .programStemLower = "pansetb2",
        .modelsServed = "TR5300Ace",
        .caption = "PANSET for TR5300Ace ",
        .aboutText = "Printer Utility\nPANSET for TR5300Ace V1.0.1.0\n\n\n",
        .helpFile = "PANSETB2.CHM",
        .traceLog = "c:\\pansetb2.log",
        .driverNames = {{.name = "Korvent TR5300Ace", .modelCode = 16},
                        {.name = "KORVENT TR5300AceN", .modelCode = 16}},
        .modelAnswers = {{.name = "TR5300-E", .modelCode = 16}},
        .firmwareCodes = {"01A", "02B", "03C", "04D", "05E"},
        .hasPanelType = true,
        .asksPanelType = true,
        .settingFileExt = {"b2f", "b2c"},
        .settingFileFilter = {"B2F(*.b2f)", "B2C(*.b2c)"},
        .modelIni = {"tr53ace.ini", "tr53acel.ini"},
        .lan = kNplinkBinding,
        .monitorWord = "PYWATCH",
        .mapSuffix = " RemotePanel Connection MapFile",
        .catalogue = &cataloguePansetb2(),
        .programFolderFromExe = false,
        .defaultModelCode = 16,
        .traits = kAceTraits,
    });
    return profile;
}

}  // namespace panset
