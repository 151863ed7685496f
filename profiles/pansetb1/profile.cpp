#include "settings/catalogues.h"
#include "settings/profile.h"

namespace panset {

const ModelProfile& profilePansetb1() {
    static const ModelProfile profile{
        .programStem = "PANSETB1",
        .programStemLower = "pansetb1",
        .modelsServed = "TR5300",
        .caption = "PANSET",
        .dialogCaption = "PANSET",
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
        .lanLibrary = "lxlink32.dll",
        .lanEntryPrefix = "Lx",
        .lanEntryNames = &kLxlinkEntryNames,
        .lanAddressRule = LanAddressRule::BeforeColon,
        .monitorWord = "TR5300",
        .mapSuffix = " RemotePanel LM Connection MapFile",
        .networkPortMonitor = "",
        .catalogue = &cataloguePansetb1(),
        .initButtonText = "Initializing (&I)",
        .elevation = "asInvoker",
        .versionBlock = {.fileVersion = {1, 0, 3, 0},
                         .fileVersionText = "1.03",
                         .description = "PANSETB1",
                         .comments = "PANSET for TR5300"},
        .programFolderFromExe = false,
        .defaultModelCode = 16,
        .noticeLine = "Copyright (C) 2026 Korvent Corporation",
        .pageGrid = {.width = 420,
                     .height = 178,
                     .rowsPerColumn = 13,
                     .labelX = {3, 152, 301},
                     .listX = {52, 201, 350}},
        .standbyLastOnHardware = false,
        .asksOptions = true,
        .queriesEndWithExit = false,
        .sendsInitialForFactory = true,
        .oddStatusRule = OddStatusRule::Command,
        .checksFileAgainstPrinter = false,
        .panelTypeButtons = PanelTypeButtons::Tr5x00,
    };
    return profile;
}

}  // namespace panset
