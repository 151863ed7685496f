// Port classification and the decisions built on it: which class a
// printer's port falls into, which icon its row shows, what the readiness
// check answers and says, and what the start-up selection does with the
// dialog's result. No Win32 here; the spooler is asked in printers/spooler_win.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "session/printer_target.h"
#include "settings/profile.h"

namespace panset {

// Spooler attribute and status bits the classification looks at.
constexpr std::uint32_t kAttributeWorkOffline = 0x400;
constexpr std::uint32_t kAttributeEnableBidi = 0x800;
constexpr std::uint32_t kStatusPaused = 0x1;

// Texts of the printer messages.
extern const char kTextFilePort[];
extern const char kTextPaused[];
extern const char kTextBidiOff[];
extern const char kTextOffline[];
extern const char kTextSeparatorPage[];
extern const char kTextUnsupported[];
extern const char kTextJobsWaiting[];
extern const char kTextPrinterDeleted[];
extern const char kTextNotSelected[];
extern const char kTextOtherModel[];
extern const char kTextNoModelPrinter[];
extern const char kTextIppPort[];

// Width in bytes (terminator included) of the PrinterTarget's text fields:
// 260 in the programs that reach LAN printers through the maker's TCP/IP
// port monitor, 256 in the older ones. The wide field holds as many UTF-16
// units.
std::size_t printerFieldWidth(const ModelProfile& profile);

// The longest prefix of `text` that fits a field of `width` units with its
// terminator, cut at the first zero.
std::string fitField(const std::string& text, std::size_t width);
std::wstring fitField(const std::wstring& text, std::size_t width);

// True in the programs whose network test asks the spooler (IsNetworkPort);
// the others know a LAN port by ":lp" in its name.
bool asksSpoolerForNetworkPort(const ModelProfile& profile);

// The network test of the older programs.
bool hasLanPortMarker(const std::string& portName);

// The network test of the newer programs, on the spooler's port list: the
// port must be listed under exactly this name and be an LPR port or carry
// the maker's TCP/IP monitor description.
struct SpoolerPort {
    std::string name;
    std::string description;
};
bool isNetworkPortIn(const std::string& portName, const std::vector<SpoolerPort>& ports,
                     const std::vector<std::string>& lprPorts,
                     const std::string& monitorDescription);

// The port class from the spooler's level-2 information. `networkPort` is
// the program's network test (first rule); `separatorFile` may be null.
using NetworkPortTest = std::function<bool(const std::string&)>;
PortState ClassifyPort(const std::string& portName, std::uint32_t attributes, std::uint32_t status,
                       const char* separatorFile, const NetworkPortTest& networkPort);

// Model code of a listed printer: the profile's code for its driver, 255
// for any other driver.
int listedModelCode(const ModelProfile& profile, const std::string& driverName);

// Icon of a printer's row in the selection list (160, 188 or 187).
int printerRowIcon(const PrinterTarget& printer);

// A message of the printer checks: text and icon, or no message.
struct PrinterMessage {
    const char* text = nullptr;
    int icon = 0;
};

// The message of a port state that refuses the printer; none for Ready,
// NetworkPort and values outside the table.
PrinterMessage portStateMessage(PortState state);

// How a read of one printer's information from the spooler ended.
enum class SpoolerRead {
    Done = 0,
    NotOpened = 1,   // the printer cannot be opened: it was deleted
    Unreadable = 2,  // its information cannot be read
    NoMemory = 4,    // no memory for its information
};

// CheckPrinterReady from the result of RefreshPortState and the refreshed
// printer: the value to return and the message to show first (if any).
struct ReadinessDecision {
    Readiness result = Readiness::Ready;
    PrinterMessage message;
};
ReadinessDecision decideReadiness(SpoolerRead refresh, const PrinterTarget& printer);

// What the start-up selection does after the selection dialog.
enum class SelectionNext {
    ShowAgain,   // show the message (if any) and list the printers again
    EndProgram,  // show the message (if any), then the program ends
    Read,        // go on to the start-up read
};
struct SelectionDecision {
    SelectionNext next = SelectionNext::Read;
    PrinterMessage message;
};
// How the printer selection dialog ended.
enum class SelectionEnd {
    Chosen,          // OK: the chosen printer is the program's printer
    Cancelled,       // Cancel
    NoModelPrinter,  // no printer of the model is installed
    NotShown,        // the dialog could not be shown; the start-up goes on to the read
};
SelectionDecision decideSelection(SelectionEnd end, const PrinterTarget& printer);

}  // namespace panset
