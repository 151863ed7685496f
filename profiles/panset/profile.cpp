#include "settings/catalogues.h"
#include "settings/profile.h"

// This program's values from the program table.
#include "program_values.h"

namespace panset {

const ModelProfile& profilePanset() {
    static const ModelProfile profile{
        .programStem = PANSET_PROGRAM_STEM,
        .programStemLower = "panset",
        .modelsServed = "TR2950+ and TR2850+",
        .caption = "PANSET",
        .dialogCaption = PANSET_DIALOG_CAPTION,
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
        .lanLibrary = "lxlink32.dll",
        .lanEntryPrefix = "Lx",
        .lanEntryNames = &kLxlinkEntryNames,
        .lanAddressRule = LanAddressRule::BeforeColon,
        .monitorWord = "ZEB",
        .mapSuffix = "_RemotePanel LM Connection MapFile",
        .networkPortMonitor = "",
        .catalogue = &cataloguePanset(),
        .initButtonText = PANSET_INIT_BUTTON_TEXT,
        .elevation = PANSET_ELEVATION,
        .versionBlock = {.fileVersion = {PANSET_FILE_VERSION},
                         .fileVersionText = PANSET_FILE_VERSION_TEXT,
                         .description = PANSET_PROGRAM_STEM,
                         .comments = PANSET_VERSION_COMMENTS},
        .programFolderFromExe = true,
        .defaultModelCode = 19,
        .noticeLine = PANSET_NOTICE_LINE,
        .pageSize = {.width = PANSET_PAGE_WIDTH, .height = PANSET_PAGE_HEIGHT},
        .traits = kTr2950Traits,
    };
    return profile;
}

}  // namespace panset
