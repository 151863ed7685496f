/*
 * Holds the fixed tables that differ between builds (two LAN bindings and three trait sets) and
 * the small lookups over a ModelProfile. Each lookup reads only the profile passed to it, so the
 * same code serves any profile, including in tests. The three per-panel lookups share one rule for
 * choosing between the two slots of a profile's arrays. The name builders derive every mutex, map
 * and window name from monitorWord and mapSuffix, and add the optional "Global\" prefix in a
 * single helper.
 */
#include "settings/profile.h"

namespace panset {

// The full entry set, including the asynchronous and DHCP-request variants that the Lx binding
// lacks. LAN ports are recognised by belonging to the named port monitor, and the address is taken
// after the first underscore.
const LanBinding kNplinkBinding = {
    .library = "nplink.dll",
    .entryPrefix = "Np",
    .entryNames = {"Startup",       "Cleanup",     "OpenPort",   "ClosePort",
                   "ReadPort",      "WritePort",   "RecvPort",   "WritePort_Async",
                   "OpenStatus",    "CloseStatus", "GetStatus",  "GetDeviceID",
                   "OpenSearch",    "CloseSearch", "SendSearch", "SendSearch_DHCPreq",
                   "GetError",      "SetUseICMP",  "SendCancel", "SendICMP",
                   "SendICMP_Async"},
    .addressRule = LanAddressRule::AfterUnderscore,
    .networkPortMonitor = "NXPR TCP/IP Port",
};
// Four entries fewer than the Np binding. The empty monitor name means LAN ports are recognised by
// their names alone, with the address taken before the first ":".
const LanBinding kLxlinkBinding = {
    .library = "lxlink32.dll",
    .entryPrefix = "Lx",
    .entryNames = {"Startup", "Cleanup", "OpenPort", "ClosePort", "ReadPort", "WritePort",
                   "OpenStatus", "CloseStatus", "GetStatus", "GetDeviceID", "OpenSearch",
                   "CloseSearch", "SendSearch", "GetError", "SetUseICMP", "SendCancel", "SendICMP"},
    .addressRule = LanAddressRule::BeforeColon,
    .networkPortMonitor = "",
};

namespace {
const std::string kGlobalPrefix = "Global\\";

// With global false the name is returned unchanged; with true, "Global\" is put in front of it
// exactly once.
std::string withPrefix(const std::string& name, bool global) {
    return global ? kGlobalPrefix + name : name;
}

// Slot 1 is chosen only when the profile has a panel type and the type is Lcd. Every other case
// uses slot 0, including Lcd on a profile without a panel type.
int panelSlot(const ModelProfile& profile, PanelType type) {
    return profile.hasPanelType && type == PanelType::Lcd ? 1 : 0;
}
}  // namespace

const ModelTraits kAceTraits{
    .family = ModelFamily::Ace,
    .pageGrid = {.rowsPerColumn = 15, .labelX = {3, 152, 301}, .listX = {52, 201, 350}},
    .asksOptions = true,
    .queriesEndWithExit = false,
    .sendsInitialForFactory = true,
    .oddStatusRule = OddStatusRule::Length,
    .checksFileAgainstPrinter = false,
    .panelTypeButtons = PanelTypeButtons::Ace,
};

// The only family that ends query blocks with EXIT and checks files against the printer, and the
// only one that skips the option query. Its grid has 12 rows, and 0 for the third column's x
// values.
const ModelTraits kTr2950Traits{
    .family = ModelFamily::Tr2950,
    .pageGrid = {.rowsPerColumn = 12, .labelX = {1, 150, 0}, .listX = {50, 199, 0}},
    .asksOptions = false,
    .queriesEndWithExit = true,
    .sendsInitialForFactory = false,
    .oddStatusRule = OddStatusRule::Length,
    .checksFileAgainstPrinter = true,
    .panelTypeButtons = PanelTypeButtons::Ace,
};

// Differs from the Ace traits only in its rows per column (13 against 15), the Command rule for
// odd statuses, and its panel-type buttons.
const ModelTraits kTr5x00Traits{
    .family = ModelFamily::Tr5x00,
    .pageGrid = {.rowsPerColumn = 13, .labelX = {3, 152, 301}, .listX = {52, 201, 350}},
    .asksOptions = true,
    .queriesEndWithExit = false,
    .sendsInitialForFactory = true,
    .oddStatusRule = OddStatusRule::Command,
    .checksFileAgainstPrinter = false,
    .panelTypeButtons = PanelTypeButtons::Tr5x00,
};

const std::string& modelIniName(const ModelProfile& profile, PanelType type) {
    return profile.modelIni[panelSlot(profile, type)];
}
const std::string& settingFileExtension(const ModelProfile& profile, PanelType type) {
    return profile.settingFileExt[panelSlot(profile, type)];
}
const std::string& settingFileFilter(const ModelProfile& profile, PanelType type) {
    return profile.settingFileFilter[panelSlot(profile, type)];
}

// With monitorWord "W" and global true, this gives "Global\W RemotePanel_Mutex".
std::string mailboxMutexName(const ModelProfile& profile, bool global) {
    return withPrefix(profile.monitorWord + " RemotePanel_Mutex", global);
}
// Returns the very same string as the mailbox mutex, so both purposes share one name.
std::string singleInstanceMutexName(const ModelProfile& profile, bool global) {
    return mailboxMutexName(profile, global);
}
std::string mailboxMapName(const ModelProfile& profile, bool global) {
    return withPrefix(profile.monitorWord + profile.mapSuffix, global);
}
// The prefix comes from mailboxMapName, so it appears once at the front: monitorWord "W" and
// mapSuffix "M" give "Global\WM Mutex".
std::string mapMutexName(const ModelProfile& profile, bool global) {
    return mailboxMapName(profile, global) + " Mutex";
}
// Has no global variant and puts no separator between monitorWord and the fixed text.
std::string wakeUpDocumentName(const ModelProfile& profile) {
    return profile.monitorWord + "Window-RemotePanel";
}

// A linear search in driverNames order. On duplicate names the first entry wins, and an unknown
// name yields 0.
int modelCodeForDriver(const ModelProfile& profile, const std::string& driverName) {
    for (const NamedCode& driver : profile.driverNames) {
        if (driver.name == driverName) return driver.modelCode;
    }
    return 0;
}

}  // namespace panset
