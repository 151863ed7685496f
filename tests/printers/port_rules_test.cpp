/*
 * Checks the rules that decide whether a spooler printer can be used. ClassifyPort turns a port
 * name, attribute bits, status bits, a separator file and a network-port test into a PortState.
 * isNetworkPortIn builds that test from the spooler's port list and LPR names, and each program
 * profile picks the test and field width. listedModelCode and the PortState feed printerRowIcon,
 * decideReadiness and decideSelection, which return a result, a message text and an icon. The
 * texts are compared whole, so any change to user-visible wording must be made here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printers/port_rules.h"

namespace panset {
namespace {

// Short aliases keep the case tables one row per line.
constexpr std::uint32_t kBidi = kAttributeEnableBidi;
constexpr std::uint32_t kOffline = kAttributeWorkOffline;
constexpr std::uint32_t kPaused = kStatusPaused;

// The texts as the user reads them.
const std::string kFileText =
    "The FILE is selected as output.\n\nOpen the printer property and change the out put to the "
    "local port, and click OK,\n select the printer to be connected to the local port";
// Each text must equal what the decisions return exactly, including every space and line break,
// because textOf results are compared as whole strings.
const std::string kPausedText =
    "Printer is stop status.\n\nOpen the printer folder, uncheck the printer stop, and click "
    "OK,\nor select the printer connected to the local port";
const std::string kBidiText =
    "The bi-directional function of printer is invalid.\n\nOpen the printer property, change "
    "the bi-directional check and click OK,\nor select the printer connected to the local port";
const std::string kOfflineText =
    "Printer is off line.\n\nOpen the printer folder, uncheck the offline, and click OK,\nor "
    "confirm the connected printer";
const std::string kSeparatorText =
    "Separating page is set.\n\nOpen the printer property, uncheck the separating page "
    "setting, and click OK,\nor select the printer connected to another local port";
const std::string kUnsupportedText =
    "The output port of the selected printer is not corresponding to PANSET.\n\nOpen the "
    "Printer property, change the port to local port, and click OK,\nor select the printer "
    "connected to the local port";
// The space before "\n\n" and the one after it are part of the expected text.
const std::string kJobsText =
    "Print Job is remained in Spool. \n\n Complete the printing of print job, click OK button, "
    "and select again";
const std::string kDeletedText = "Printer is deleted. Install the printer corresponding to PANSET";
const std::string kOtherModelText =
    "The selected printer is not corresponding to PANSET. Select another printer";
const std::string kNoModelText =
    "There was no printers which can cope with Remote Panel in the selectable printers.\nInstall "
    "the printer can cope with PANSET";
const std::string kIppText =
    "The selected printer port does not correspond to PANSET.\n\nChange the setting of Port.";

// A null text becomes "(none)", so tables can state "no message" as a string and no null pointer
// reaches std::string.
std::string textOf(const PrinterMessage& message) {
    return message.text != nullptr ? message.text : "(none)";
}

// Rejects every port, so the name-based rules below are exercised on their own.
bool neverNetwork(const std::string&) { return false; }

// A name beginning with "FILE:" is FilePort even with no attributes. For a name containing LPT or
// USB, the first matching check wins. Missing bidi gives BidiOff, then the paused status gives
// Paused, then the offline attribute gives Offline, then a non-empty separator gives
// SeparatorPage, and otherwise Ready. A null separator counts as none.
TEST(ClassifyPort, RulesInOrder) {
    struct Case {
        const char* port;
        std::uint32_t attributes;
        std::uint32_t status;
        const char* separator;
        PortState expected;
    };
    const Case cases[] = {
        {"USB001", kBidi, 0, "", PortState::Ready},
        {"LPT1:", kBidi, 0, nullptr, PortState::Ready},
        {"NE01:LPT2", kBidi, 0, "", PortState::Ready},  // substring anywhere
        // The bidirectional test comes before every other one.
        {"USB001", 0, kPaused, "", PortState::BidiOff},
        {"LPT1:", kOffline, kPaused, "sep.sep", PortState::BidiOff},
        {"USB001", kBidi, kPaused, "", PortState::Paused},
        {"USB001", kBidi | kOffline, kPaused, "sep.sep", PortState::Paused},
        {"LPT1:", kBidi | kOffline, 0, "sep.sep", PortState::Offline},
        {"LPT1:", kBidi, 0, "C:\\Windows\\System32\\pcl.sep", PortState::SeparatorPage},
        // Status bits other than paused do not refuse the printer.
        {"USB001", kBidi, 0x2 | 0x8, "", PortState::Ready},
        // "FILE:" only as the beginning of the name.
        {"FILE:", kBidi, 0, "", PortState::FilePort},
        {"FILE:out.prn", 0, 0, "", PortState::FilePort},
        {"NUL FILE:", kBidi, 0, "", PortState::Unsupported},
        {"USB001 FILE:", kBidi, 0, "", PortState::Ready},
        {"file:", kBidi, 0, "", PortState::Unsupported},
        // "LPT" and "USB" are compared case-sensitively.
        {"lpt1:", kBidi, 0, "", PortState::Unsupported},
        {"usb001", kBidi, 0, "", PortState::Unsupported},
        {"COM1:", kBidi, 0, "", PortState::Unsupported},
        {"", kBidi, 0, "", PortState::Unsupported},
    };
    for (const Case& c : cases) {
        // The separator is checked for null because building std::string from a null pointer is
        // undefined.
        SCOPED_TRACE(std::string(c.port) + " sep=" + (c.separator ? c.separator : "(null)"));
        EXPECT_EQ(ClassifyPort(c.port, c.attributes, c.status, c.separator, neverNetwork),
                  c.expected);
    }
}

// A true network test wins even over a FILE: name, the paused status and missing bidi. This check
// runs before every name rule.
TEST(ClassifyPort, NetworkTestComesFirst) {
    // A network port is NetworkPort whatever its name and attributes say.
    const auto always = [](const std::string&) { return true; };
    for (const char* port : {"USB001", "LPT1:", "FILE:", "IP_10.0.0.5"}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(ClassifyPort(port, 0, kPaused, "sep.sep", always), PortState::NetworkPort);
    }
    // An empty test counts as "not a network port".
    EXPECT_EQ(ClassifyPort("USB001", kBidi, 0, "", NetworkPortTest{}), PortState::Ready);
}

// hasLanPortMarker looks for ":lp", case-sensitive and anywhere in the name. "LPT_NET:lp1" and
// "FILE::lp" therefore become NetworkPort before the name rules run. ":LP" and " lp" miss and then
// fail the LPT/USB rule.
TEST(ClassifyPort, OlderProgramsKnowLanPortsByLpMarker) {
    struct Case {
        const char* port;
        PortState expected;
    };
    const Case cases[] = {
        {"10.0.0.5:lp", PortState::NetworkPort},
        {"LPT_NET:lp1", PortState::NetworkPort},  // ":lp" beats "LPT"
        {"USB:lp", PortState::NetworkPort},
        {"LPT1:", PortState::Ready},
        {"10.0.0.5:LP", PortState::Unsupported},  // case-sensitive
        {"10.0.0.5 lp", PortState::Unsupported},
        {"FILE::lp", PortState::NetworkPort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(ClassifyPort(c.port, kBidi, 0, "", hasLanPortMarker), c.expected);
    }
}

// A port counts only if the spooler lists it under exactly that name. It must also either carry
// the given monitor description or appear in the LPR list. "gone-queue" is in the LPR list but not
// listed by the spooler, so it is refused.
TEST(NetworkPortTest, ListedPortThatIsLprOrMakersMonitor) {
    const std::vector<SpoolerPort> ports = {
        {"USB001", "Virtual printer port for USB"}, {"LPT1:", "Local Port"},
        {"NP_10.0.0.5", "NXPR TCP/IP Port"},        {"lpr-queue", "LPR Port"},
        {"IP_10.0.0.9", "Standard TCP/IP Port"},
    };
    const std::vector<std::string> lpr = {"lpr-queue", "gone-queue", "LPT9:"};
    struct Case {
        const char* port;
        bool expected;
    };
    const Case cases[] = {
        {"NP_10.0.0.5", true},                           // the maker's monitor
        {"lpr-queue", true},                             // an LPR port
        {"USB001", false},                               // local ports are never network ports
        {"LPT1:", false},       {"IP_10.0.0.9", false},  // another TCP/IP monitor
        {"gone-queue", false},                           // LPR key entry the spooler does not list
        {"LPR-QUEUE", false},                            // byte-for-byte names
        {"np_10.0.0.5", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(isNetworkPortIn(c.port, ports, lpr, "NXPR TCP/IP Port"), c.expected);
    }
    // Without the LPR key the maker's ports are still recognised.
    EXPECT_TRUE(isNetworkPortIn("NP_10.0.0.5", ports, {}, "NXPR TCP/IP Port"));
    // Without the LPR list only the monitor description can qualify a port, so the LPR queue is no
    // longer a network port.
    EXPECT_FALSE(isNetworkPortIn("lpr-queue", ports, {}, "NXPR TCP/IP Port"));
    // An empty monitor description matches no port.
    EXPECT_FALSE(isNetworkPortIn("X", {{"X", ""}}, {}, ""));
}

// The two profiles ending in 2 ask the spooler and use 260-character fields. The other three do
// neither and use 256.
TEST(NetworkPortTest, ChosenByProgram) {
    struct Case {
        const ModelProfile& (*profile)();
        bool asksSpooler;
        std::size_t fieldWidth;
    };
    const Case cases[] = {
        {profilePanseta2, true, 260},  {profilePansetb2, true, 260},  {profilePanset, false, 256},
        {profilePansetb1, false, 256}, {profilePanseta1, false, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile().programStem);
        EXPECT_EQ(asksSpoolerForNetworkPort(c.profile()), c.asksSpooler);
        EXPECT_EQ(printerFieldWidth(c.profile()), c.fieldWidth);
    }
}

// fitField keeps at most width - 1 characters, leaving room for a terminator, and stops at an
// embedded NUL. It works the same for narrow and wide strings.
TEST(PrinterFields, CutToTheFieldWidth) {
    const std::string longName(300, 'n');
    EXPECT_EQ(fitField(longName, 260), std::string(259, 'n'));
    EXPECT_EQ(fitField(longName, 256), std::string(255, 'n'));
    EXPECT_EQ(fitField(std::string(259, 'n'), 260).size(), 259u);
    EXPECT_EQ(fitField(std::string("ab\0cd", 5), 260), "ab");
    EXPECT_EQ(fitField(std::wstring(300, L'w'), 256), std::wstring(255, L'w'));
    EXPECT_EQ(fitField(std::wstring(L"short"), 256), L"short");
}

// The driver name must equal an entry in the profile's own list as a whole, case-sensitive string.
// Any miss, including a trailing space, a shorter name or an empty text, gives 255.
TEST(ModelCode, DriverNamesByteForByte) {
    struct Case {
        const ModelProfile& (*profile)();
        const char* driver;
        int expected;
    };
    const Case cases[] = {
        {profilePanseta2, "Korvent TR5100Ace", 16},   {profilePanseta2, "KORVENT TR5100AceN", 16},
        {profilePanseta2, "Korvent TR5100AceN", 255},  // case matters
        {profilePanseta2, "Korvent TR5300Ace", 255},  {profilePansetb2, "KORVENT TR5300AceN", 16},
        {profilePanset, "Korvent TR2850+", 17},       {profilePanset, "Korvent TR2950+", 19},
        {profilePanset, "Korvent TR2950+ ", 255},  // whole string
        {profilePanset, "Korvent TR2950", 255},       {profilePansetb1, "Korvent TR5300", 16},
        {profilePansetb1, "Korvent TR5300Ace", 255},  {profilePanseta1, "Korvent TR5100", 16},
        {profilePanseta1, "Korvent TR5100Ace", 255},  {profilePanseta1, "", 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile().programStem + " / " + c.driver);
        EXPECT_EQ(listedModelCode(c.profile(), c.driver), c.expected);
    }
}

// Model code 255 gives icon 187 whatever the state. A listed model gives 160 when Ready or
// NetworkPort and 188 in every other state tested.
TEST(PrinterRowIcon, ModelAndPortState) {
    struct Case {
        int modelCode;
        PortState state;
        int icon;
    };
    const Case cases[] = {
        {16, PortState::Ready, 160},         {19, PortState::NetworkPort, 160},
        {17, PortState::FilePort, 188},      {16, PortState::Paused, 188},
        {16, PortState::BidiOff, 188},       {16, PortState::Offline, 188},
        {16, PortState::SeparatorPage, 188}, {16, PortState::Unsupported, 188},
        {255, PortState::Ready, 187},        {255, PortState::Unsupported, 187},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.modelCode << " / " << static_cast<int>(c.state));
        PrinterTarget printer;
        printer.modelCode = c.modelCode;
        printer.portState = c.state;
        EXPECT_EQ(printerRowIcon(printer), c.icon);
    }
}

// The defaults are a USB port and a listed model code, so each row states only the fields it is
// about.
PrinterTarget printerWith(PortState state, std::uint32_t jobs, const char* port = "USB001",
                          int modelCode = 16) {
    PrinterTarget printer;
    printer.portState = state;
    printer.jobCount = jobs;
    printer.portName = port;
    printer.modelCode = modelCode;
    return printer;
}

// The refresh outcome is checked first. NotOpened gives 2 with the deleted text even for an
// Unsupported state, while Unreadable gives 4 and NoMemory gives 8 with no message. After Done, a
// non-ready state gives 16 with its text before jobs are looked at (Paused with 3 jobs). Ready or
// network ports give 1 with the jobs text if jobs remain, else 0. An enum value outside the known
// states gives 16 with no message.
TEST(CheckPrinterReady, DecisionTable) {
    struct Case {
        const char* what;
        SpoolerRead refresh;
        PrinterTarget printer;
        int result;
        std::string text;
        int icon;
    };
    const Case cases[] = {
        {"ready, empty queue", SpoolerRead::Done, printerWith(PortState::Ready, 0), 0, "(none)", 0},
        {"network, empty queue", SpoolerRead::Done, printerWith(PortState::NetworkPort, 0), 0,
         "(none)", 0},
        {"ready, one job", SpoolerRead::Done, printerWith(PortState::Ready, 1), 1, kJobsText, 189},
        {"network, jobs", SpoolerRead::Done, printerWith(PortState::NetworkPort, 7), 1, kJobsText,
         189},
        {"file port", SpoolerRead::Done, printerWith(PortState::FilePort, 0), 16, kFileText, 188},
        {"paused", SpoolerRead::Done, printerWith(PortState::Paused, 3), 16, kPausedText, 188},
        {"bidi off", SpoolerRead::Done, printerWith(PortState::BidiOff, 0), 16, kBidiText, 188},
        {"offline", SpoolerRead::Done, printerWith(PortState::Offline, 0), 16, kOfflineText, 188},
        {"separator", SpoolerRead::Done, printerWith(PortState::SeparatorPage, 0), 16,
         kSeparatorText, 188},
        {"unsupported", SpoolerRead::Done, printerWith(PortState::Unsupported, 0), 16,
         kUnsupportedText, 188},
        {"unknown state", SpoolerRead::Done, printerWith(static_cast<PortState>(7), 0), 16,
         "(none)", 0},
        {"deleted", SpoolerRead::NotOpened, printerWith(PortState::Unsupported, 0), 2, kDeletedText,
         188},
        {"not readable", SpoolerRead::Unreadable, printerWith(PortState::Ready, 0), 4, "(none)", 0},
        {"no memory", SpoolerRead::NoMemory, printerWith(PortState::Ready, 0), 8, "(none)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadinessDecision decision = decideReadiness(c.refresh, c.printer);
        EXPECT_EQ(static_cast<int>(decision.result), c.result);
        EXPECT_EQ(textOf(decision.message), c.text);
        EXPECT_EQ(decision.message.icon, c.icon);
    }
}

// Cancelled and NoModelPrinter end the program, and NotShown goes on to Read with no message. For
// a chosen printer, a model code of 255 is refused first. A network port is read unless its name
// carries the lower-case ipp form, which ends the program, and its job count is ignored. A local
// printer with jobs or in a non-ready state is shown again with the matching text.
TEST(StartupSelection, DecisionTable) {
    struct Case {
        const char* what;
        SelectionEnd end;
        PrinterTarget printer;
        SelectionNext next;
        std::string text;
        int icon;
    };
    const Case cases[] = {
        {"ready printer", SelectionEnd::Chosen, printerWith(PortState::Ready, 0),
         SelectionNext::Read, "(none)", 0},
        {"network printer", SelectionEnd::Chosen,
         printerWith(PortState::NetworkPort, 0, "NP_10.0.0.5"), SelectionNext::Read, "(none)", 0},
        // The job check at start-up is made for local printers only.
        {"network printer with jobs", SelectionEnd::Chosen,
         printerWith(PortState::NetworkPort, 2, "NP_10.0.0.5"), SelectionNext::Read, "(none)", 0},
        {"ready with jobs", SelectionEnd::Chosen, printerWith(PortState::Ready, 2),
         SelectionNext::ShowAgain, kJobsText, 189},
        // Another model is refused whatever its port.
        {"other model", SelectionEnd::Chosen, printerWith(PortState::Ready, 0, "USB001", 255),
         SelectionNext::ShowAgain, kOtherModelText, 187},
        {"file port", SelectionEnd::Chosen, printerWith(PortState::FilePort, 0, "FILE:"),
         SelectionNext::ShowAgain, kFileText, 188},
        {"paused", SelectionEnd::Chosen, printerWith(PortState::Paused, 0),
         SelectionNext::ShowAgain, kPausedText, 188},
        {"bidi off", SelectionEnd::Chosen, printerWith(PortState::BidiOff, 0),
         SelectionNext::ShowAgain, kBidiText, 188},
        {"offline", SelectionEnd::Chosen, printerWith(PortState::Offline, 0),
         SelectionNext::ShowAgain, kOfflineText, 188},
        {"separator", SelectionEnd::Chosen, printerWith(PortState::SeparatorPage, 0),
         SelectionNext::ShowAgain, kSeparatorText, 188},
        {"unsupported", SelectionEnd::Chosen, printerWith(PortState::Unsupported, 0, "COM1:"),
         SelectionNext::ShowAgain, kUnsupportedText, 188},
        {"ipp port ends the program", SelectionEnd::Chosen,
         printerWith(PortState::NetworkPort, 0, "http://10.0.0.5:631/ipp/print"),
         SelectionNext::EndProgram, kIppText, 187},
        {"ipp is case-sensitive", SelectionEnd::Chosen,
         printerWith(PortState::NetworkPort, 0, "NP_10.0.0.5/IPP"), SelectionNext::Read, "(none)",
         0},
        {"cancel", SelectionEnd::Cancelled, printerWith(PortState::Ready, 0),
         SelectionNext::EndProgram, "(none)", 0},
        {"no printer of the model", SelectionEnd::NoModelPrinter, printerWith(PortState::Ready, 0),
         SelectionNext::EndProgram, kNoModelText, 187},
        {"dialog failed", SelectionEnd::NotShown, printerWith(PortState::Ready, 0),
         SelectionNext::Read, "(none)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SelectionDecision decision = decideSelection(c.end, c.printer);
        EXPECT_EQ(decision.next, c.next);
        EXPECT_EQ(textOf(decision.message), c.text);
        EXPECT_EQ(decision.message.icon, c.icon);
    }
}

}  // namespace
}  // namespace panset
