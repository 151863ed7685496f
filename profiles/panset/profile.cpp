#include "settings/catalogues.h"
#include "settings/profile.h"

namespace panset {

const ModelProfile& profilePanset() {
    static const ModelProfile profile{
        .programStem = "PANSET",
        .programStemLower = "panset",
        .modelsServed = "TR2950+ and TR2850+",
        .caption = "PANSET",
        .dialogCaption = "PANSET",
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
        .initButtonText = "Initializing (&I)",
        .elevation = "requireAdministrator",
        .versionBlock = {.fileVersion = {2, 0, 3, 0},
                         .fileVersionText = "2.0.3.0",
                         .description = "PANSET",
                         .comments = "PANSET for TR2950+/TR2850+"},
        .programFolderFromExe = true,
        .defaultModelCode = 19,
        .noticeLine = "Copyright (C) 2026 Korvent Corporation",
        .pageGrid = {.width = 278,
                     .height = 168,
                     .rowsPerColumn = 12,
                     .labelX = {1, 150, 0},
                     .listX = {50, 199, 0}},
        .standbyLastOnHardware = false,
        .asksOptions = false,
        .queriesEndWithExit = true,
        .sendsInitialForFactory = false,
        .oddStatusRule = OddStatusRule::Length,
        .checksFileAgainstPrinter = true,
        .panelTypeButtons = PanelTypeButtons::Ace,
    };
    return profile;
}

}  // namespace panset
