#include "settings/catalogues.h"
#include "settings/profile.h"

// This program's values from the program table.
#include "program_values.h"

namespace panset {

const ModelProfile& profilePanseta2() {
    static const ModelProfile profile{
        .programStem = PANSET_PROGRAM_STEM,
        .programStemLower = "panseta2",
        .modelsServed = "TR5100Ace",
        .caption = "PANSET for TR5100Ace ",
        .dialogCaption = PANSET_DIALOG_CAPTION,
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
        .lanLibrary = "nplink.dll",
        .lanEntryPrefix = "Np",
        .lanEntryNames = &kNplinkEntryNames,
        .lanAddressRule = LanAddressRule::AfterUnderscore,
        .monitorWord = "PXWATCH",
        .mapSuffix = " RemotePanel Connection MapFile",
        .networkPortMonitor = "NXPR TCP/IP Port",
        .catalogue = &cataloguePanseta2(),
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
