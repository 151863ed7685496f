#include "settings/catalogues.h"
#include "settings/profile.h"

namespace panset {

const ModelProfile& profilePanseta1() {
    static const ModelProfile profile{
        .programStem = "PANSETA1",
        .programStemLower = "panseta1",
        .modelsServed = "TR5100",
        .caption = "PANSET",
        .dialogCaption = "PANSET",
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
        .initButtonText = "Initializing (&I)",
        .elevation = "asInvoker",
        .versionBlock = {.fileVersion = {2, 0, 2, 0},
                         .fileVersionText = "2.02",
                         .description = "PANSETA1",
                         .comments = "PANSET for TR5100"},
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
