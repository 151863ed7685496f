/*
 * Builds the PANSET profile for the TR2950+ and TR2850+ once. The fields written here are merged
 * by withProgramValues, which overwrites the stem, dialog caption, init button text, elevation,
 * version block, notice line and page size with the generated values.
 */
#include "settings/catalogues.h"
#include "profiles/common/program_profile.h"

namespace panset {

// Built on the first call and kept. Taking the catalogue's address here also builds the catalogue
// if it is not yet built. Model answers are eight characters, padded with spaces. Default model
// code 19 is the TR2950+ code, which initProgramState presets on the printer.
const ModelProfile& profilePanset() {
    static const ModelProfile profile = withProgramValues({
        .programStemLower = "panset",
        .modelsServed = "TR2950+ and TR2850+",
        .caption = "PANSET",
        .aboutText = "Printer Utility\nPANSET  V2.03\n\n\n",
        .helpFile = "PANSET.CHM",
        .traceLog = "c:\\panset.log",
        .driverNames = {{.name = "Korvent TR2850+", .modelCode = 17},
                        {.name = "Korvent TR2950+", .modelCode = 19}},
        .modelAnswers = {{.name = "TR2850+ ", .modelCode = 17},
                         {.name = "TR2950+ ", .modelCode = 19}},
        .firmwareCodes = {"01A", "02B", "03C", "04D", "05E", "06F", "07G"},
        .hasPanelType = false,
        .asksPanelType = false,
        .settingFileExt = {"c1f", "c1f"},
        .settingFileFilter = {"C1F(*.c1f)", "C1F(*.c1f)"},
        .modelIni = {"panset.ini", "panset.ini"},
        .lan = kLxlinkBinding,
        .monitorWord = "ZEB",
        .mapSuffix = "_RemotePanel LM Connection MapFile",
        .catalogue = &cataloguePanset(),
        .programFolderFromExe = true,
        .defaultModelCode = 19,
        .traits = kTr2950Traits,
    });
    return profile;
}

}  // namespace panset
