#include "settings/catalogues.h"
#include "settings/profile.h"

// This program's values from the program table.
#include "program_values.h"

namespace panset {

const ModelProfile& profilePansetb2() {
    static const ModelProfile profile{
        .programStem = PANSET_PROGRAM_STEM,
        .programStemLower = "pansetb2",
        .modelsServed = "TR5300Ace",
        .caption = "PANSET for TR5300Ace ",
        .dialogCaption = PANSET_DIALOG_CAPTION,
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
        .lanLibrary = "nplink.dll",
        .lanEntryPrefix = "Np",
        .lanEntryNames = &kNplinkEntryNames,
        .lanAddressRule = LanAddressRule::AfterUnderscore,
        .monitorWord = "PYWATCH",
        .mapSuffix = " RemotePanel Connection MapFile",
        .networkPortMonitor = "NXPR TCP/IP Port",
        .catalogue = &cataloguePansetb2(),
        .initButtonText = PANSET_INIT_BUTTON_TEXT,
        .elevation = PANSET_ELEVATION,
        .versionBlock = {.fileVersion = {PANSET_FILE_VERSION},
                         .fileVersionText = PANSET_FILE_VERSION_TEXT,
                         .description = PANSET_PROGRAM_STEM,
                         .comments = PANSET_VERSION_COMMENTS},
        .programFolderFromExe = false,
        .defaultModelCode = 16,
        .noticeLine = PANSET_NOTICE_LINE,
        .pageSize = {.width = PANSET_PAGE_WIDTH, .height = PANSET_PAGE_HEIGHT},
        .traits = kAceTraits,
    };
    return profile;
}

}  // namespace panset
