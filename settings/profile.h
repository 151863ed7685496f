// The model profile: everything in which the five programs differ apart
// from the catalogue itself. Each program links exactly one profile; the
// portable code takes a profile as a parameter so that tests can run all five.
#pragma once

#include <string>
#include <vector>

#include "settings/catalogue.h"

namespace panset {

struct NamedCode {
    std::string name;
    int modelCode;
};

struct VersionBlock {
    int fileVersion[4];
    std::string fileVersionText;  // "1.0.1.0", "1.03" ...
    std::string description;      // FileDescription, ProductName, OriginalFilename
    std::string comments;         // Comments and InternalName
};

// Page geometry in dialog units: rows of a column and the x of the labels
// and lists of the (up to) three columns.
struct PageGrid {
    int rowsPerColumn;
    int labelX[3];
    int listX[3];
};

// How a mailbox status other than Failed and Done counts: as the request's
// length, or as its command.
enum class OddStatusRule { Length, Command };

// Where a LAN printer's address stands in its spooler port name: after the
// first "_" up to the next one, or before the first ":".
enum class LanAddressRule { AfterUnderscore, BeforeColon };

// How a program reaches LAN printers: the library it loads, the prefix and
// the names of the entry points it must have (in the order they are
// resolved), where the address stands in a port name, and the port monitor
// whose ports are LAN ports (empty: LAN ports are known by their names).
struct LanBinding {
    std::string library;
    std::string entryPrefix;
    std::vector<std::string> entryNames;
    LanAddressRule addressRule;
    std::string networkPortMonitor;
};

// nplink.dll with its 21 entries, and lxlink32.dll with its 17.
extern const LanBinding kNplinkBinding;
extern const LanBinding kLxlinkBinding;

// The control identifiers of the panel-type dialog's radio buttons.
enum class PanelTypeButtons { Ace, Tr5x00 };

// The families of builds: TR5100Ace/TR5300Ace, TR2950+/TR2850+, TR5300/TR5100.
enum class ModelFamily { Ace, Tr2950, Tr5x00 };

// How a family of builds behaves where the builds differ.
struct ModelTraits {
    ModelFamily family;  // for texts written per family (the help)
    PageGrid pageGrid;
    bool asksOptions;             // the start-up read asks "?OPTION" and scans its answer
    bool queriesEndWithExit;      // query blocks end with "EXIT   \r"; reads send no EXIT
    bool sendsInitialForFactory;  // factory initialising sends "INITIAL\r", not "DEFAULT\r"
    OddStatusRule oddStatusRule;
    bool checksFileAgainstPrinter;  // a setting file is refused when the printer cannot take it
    PanelTypeButtons panelTypeButtons;
};

// The three families: the TR5100Ace/TR5300Ace builds, the TR2950+/TR2850+
// build and the TR5300/TR5100 builds.
extern const ModelTraits kAceTraits;
extern const ModelTraits kTr2950Traits;
extern const ModelTraits kTr5x00Traits;

struct PageSize {
    int width;
    int height;
};

// The members with "= {}" come from the program's row of the program table
// (profiles/common/program_profile.h sets them).
struct ModelProfile {
    std::string programStem = {};  // "PANSETA2"
    std::string programStemLower;  // "panseta2": window class and trace log
    std::string modelsServed;
    std::string caption;             // main window title and message box title
    std::string dialogCaption = {};  // title of the fixed dialogs
    std::string aboutText;
    std::string helpFile;
    std::string traceLog;
    std::vector<NamedCode> driverNames;
    std::vector<NamedCode> modelAnswers;  // 8 characters each
    std::vector<std::string> firmwareCodes;
    bool hasPanelType;
    bool asksPanelType;
    std::string settingFileExt[2];  // by PanelType; both equal without a panel type
    std::string settingFileFilter[2];
    std::string modelIni[2];
    LanBinding lan;
    std::string monitorWord;
    std::string mapSuffix;
    const SettingCatalogue* catalogue;
    std::string initButtonText = {};
    std::string elevation = {};  // "requireAdministrator" or "asInvoker"
    VersionBlock versionBlock = {};
    bool programFolderFromExe;
    int defaultModelCode;         // ModelCode preset in the PrinterTarget at start
    std::string noticeLine = {};  // the maker's notice line of the version text

    PageSize pageSize = {};  // of the setting pages, in dialog units
    ModelTraits traits;
};

// The five profiles, for code and tests that look at all of them.
const ModelProfile& profilePanseta2();
const ModelProfile& profilePansetb2();
const ModelProfile& profilePanset();
const ModelProfile& profilePansetb1();
const ModelProfile& profilePanseta1();
std::vector<const ModelProfile*> allProfiles();

// The profile of this program; defined once per program at link time.
const ModelProfile& currentProfile();

const std::string& modelIniName(const ModelProfile& profile, PanelType type);
const std::string& settingFileExtension(const ModelProfile& profile, PanelType type);
const std::string& settingFileFilter(const ModelProfile& profile, PanelType type);

// Names built from the profile; `global` adds the "Global\" prefix.
std::string mailboxMutexName(const ModelProfile& profile, bool global);
std::string mailboxMapName(const ModelProfile& profile, bool global);
std::string mapMutexName(const ModelProfile& profile, bool global);
std::string singleInstanceMutexName(const ModelProfile& profile, bool global);
std::string wakeUpDocumentName(const ModelProfile& profile);

// ModelCode of a spooler driver name (byte-for-byte match), 0 when none.
int modelCodeForDriver(const ModelProfile& profile, const std::string& driverName);

}  // namespace panset
