/*
 * Builds the TR5300 profile for PANSETB1 once, merged with the generated program values by
 * withProgramValues.
 */
#include "settings/catalogues.h"
#include "profiles/common/program_profile.h"

namespace panset {

// Unlike the TR5100 profile it sets asksPanelType. Its answer "TR5300  " is padded to eight
// characters, and its catalogue is the TR5300 build of the shared TR5x00 catalogue, with 15CPI and
// LQ-MODE.
const ModelProfile& profilePansetb1() {
    static const ModelProfile profile = withProgramValues({
        .programStemLower = "pansetb1",
        .modelsServed = "TR5300",
        .caption = "PANSET",
        .aboutText = "Printer Utility\nPANSET  V1.03\n\n\n",
        .helpFile = "PANSETB1.CHM",
        .traceLog = "c:\\panset.log",
        .driverNames = {{.name = "Korvent TR5300", .modelCode = 16}},
        .modelAnswers = {{.name = "TR5300  ", .modelCode = 16}},
        .firmwareCodes = {"01A", "02B", "03C"},
        .hasPanelType = true,
        .asksPanelType = true,
        .settingFileExt = {"b1f", "b1c"},
        .settingFileFilter = {"B1F(*.b1f)", "B1C(*.b1c)"},
        .modelIni = {"pansetb1.ini", "pansetb1c.ini"},
        .lan = kLxlinkBinding,
        .monitorWord = "TR5300",
        .mapSuffix = " RemotePanel LM Connection MapFile",
        .catalogue = &cataloguePansetb1(),
        .programFolderFromExe = false,
        .defaultModelCode = 16,
        .traits = kTr5x00Traits,
    });
    return profile;
}

}  // namespace panset
