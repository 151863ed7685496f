#include "settings/catalogues.h"
#include "settings/profile.h"

namespace panset {

const ModelProfile& profilePansetb2() {
    static const ModelProfile profile{
        .programStem = "PANSETB2",
        .programStemLower = "pansetb2",
        .modelsServed = "TR5300Ace",
        .caption = "PANSET for TR5300Ace ",
        .dialogCaption = "PANSET for TR5300Ace",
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
        .initButtonText = "Defaulting (&D)",
        .elevation = "requireAdministrator",
        .versionBlock = {.fileVersion = {1, 0, 1, 0},
                         .fileVersionText = "1.0.1.0",
                         .description = "PANSETB2",
                         .comments = "PANSET for TR5300Ace"},
        .programFolderFromExe = false,
        .defaultModelCode = 16,
        .noticeLine = "Copyright (C) 2026 Korvent Corporation",
        .pageGrid = {.width = 420,
                     .height = 204,
                     .rowsPerColumn = 15,
                     .labelX = {3, 152, 301},
                     .listX = {52, 201, 350}},
        .standbyLastOnHardware = true,
        .asksOptions = true,
        .queriesEndWithExit = false,
        .sendsInitialForFactory = true,
        .oddStatusRule = OddStatusRule::Length,
        .checksFileAgainstPrinter = false,
        .panelTypeButtons = PanelTypeButtons::Ace,
    };
    return profile;
}

}  // namespace panset
