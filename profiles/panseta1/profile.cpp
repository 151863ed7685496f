#include "settings/catalogues.h"
#include "settings/profile.h"

// This program's values from the program table.
#include "program_values.h"

namespace panset {

const ModelProfile& profilePanseta1() {
    static const ModelProfile profile{
        .programStem = PANSET_PROGRAM_STEM,
        .programStemLower = "panseta1",
        .modelsServed = "TR5100",
        .caption = "PANSET",
        .dialogCaption = PANSET_DIALOG_CAPTION,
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
        .lanLibrary = "lxlink32.dll",
        .lanEntryPrefix = "Lx",
        .lanEntryNames = &kLxlinkEntryNames,
        .lanAddressRule = LanAddressRule::BeforeColon,
        .monitorWord = "TR5x00",
        .mapSuffix = " RemotePanel LM Connection MapFile",
        .networkPortMonitor = "",
        .catalogue = &cataloguePanseta1(),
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
        .traits = kTr5x00Traits,
    };
    return profile;
}

}  // namespace panset
