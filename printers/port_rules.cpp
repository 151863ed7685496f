/*
 * Classifies a printer's port from the spooler's level-2 attributes, status and separator file,
 * and turns that class, the model code and the job count into the icon, message and next step the
 * program shows. printers_win.cpp feeds these functions: ClassifyPort results land in
 * PrinterTarget::portState, and portStateMessage is shared by decideReadiness and decideSelection,
 * so both report a refused port with the same text and icon. fitField and printerFieldWidth bound
 * every text copied into a PrinterTarget.
 */
#include "printers/port_rules.h"

#include <algorithm>

#include "session/icons.h"

namespace panset {

// Texts shown in message boxes, each paired with an icon where it is used; portStateMessage maps
// the first six to the port states that refuse a printer.
const char kTextFilePort[] =
    "The FILE is selected as output.\n\nOpen the printer property and change the out put to the "
    "local port, and click OK,\n select the printer to be connected to the local port";
const char kTextPaused[] =
    "Printer is stop status.\n\nOpen the printer folder, uncheck the printer stop, and click "
    "OK,\nor select the printer connected to the local port";
const char kTextBidiOff[] =
    "The bi-directional function of printer is invalid.\n\nOpen the printer property, change "
    "the bi-directional check and click OK,\nor select the printer connected to the local port";
const char kTextOffline[] =
    "Printer is off line.\n\nOpen the printer folder, uncheck the offline, and click OK,\nor "
    "confirm the connected printer";
const char kTextSeparatorPage[] =
    "Separating page is set.\n\nOpen the printer property, uncheck the separating page "
    "setting, and click OK,\nor select the printer connected to another local port";
const char kTextUnsupported[] =
    "The output port of the selected printer is not corresponding to PANSET.\n\nOpen the "
    "Printer property, change the port to local port, and click OK,\nor select the printer "
    "connected to the local port";
const char kTextJobsWaiting[] =
    "Print Job is remained in Spool. \n\n Complete the printing of print job, click OK button, "
    "and select again";
const char kTextPrinterDeleted[] =
    "Printer is deleted. Install the printer corresponding to PANSET";
const char kTextNotSelected[] =
    "Printer is not selected. Select the printer corresponding with PANSET";
const char kTextOtherModel[] =
    "The selected printer is not corresponding to PANSET. Select another printer";
const char kTextNoModelPrinter[] =
    "There was no printers which can cope with Remote Panel in the selectable printers.\nInstall "
    "the printer can cope with PANSET";
const char kTextIppPort[] =
    "The selected printer port does not correspond to PANSET.\n\nChange the setting of Port.";

// The wider field goes with the spooler-based network test, so both follow whether the profile
// names a network port monitor.
std::size_t printerFieldWidth(const ModelProfile& profile) {
    return asksSpoolerForNetworkPort(profile) ? 260 : 256;
}

std::string fitField(const std::string& text, std::size_t width) {
    // Width counts the terminator, so 260 allows 259 characters; a width of 0 yields an empty
    // result instead of underflowing.
    const std::size_t limit = width > 0 ? width - 1 : 0;
    // Anything after an embedded zero is dropped first, so "ab\0cd" with width 256 gives "ab",
    // while a 300-character name in a 260 field keeps its first 259.
    std::string result = text.substr(0, text.find('\0'));
    if (result.size() > limit) result.resize(limit);
    return result;
}

// Same rule in UTF-16 units, for the wide printer name.
std::wstring fitField(const std::wstring& text, std::size_t width) {
    const std::size_t limit = width > 0 ? width - 1 : 0;
    std::wstring result = text.substr(0, text.find(L'\0'));
    if (result.size() > limit) result.resize(limit);
    return result;
}

bool asksSpoolerForNetworkPort(const ModelProfile& profile) {
    // An empty monitor name in the profile selects the older ':lp' name test.
    return !profile.lan.networkPortMonitor.empty();
}

bool hasLanPortMarker(const std::string& portName) {
    // Case-sensitive substring search, so the marker may sit anywhere in the name.
    return portName.find(":lp") != std::string::npos;
}

bool isNetworkPortIn(const std::string& portName, const std::vector<SpoolerPort>& ports,
                     const std::vector<std::string>& lprPorts,
                     const std::string& monitorDescription) {
    // Only entries whose name equals portName exactly are considered; with duplicate names, any
    // one matching entry can return true.
    for (const SpoolerPort& port : ports) {
        if (port.name != portName) continue;
        const bool lpr = std::find(lprPorts.begin(), lprPorts.end(), portName) != lprPorts.end();
        // An empty monitor description never matches, so then only a listed LPR port counts as a
        // network port.
        if (lpr || (!monitorDescription.empty() && port.description == monitorDescription)) {
            return true;
        }
    }
    return false;
}

PortState ClassifyPort(const std::string& portName, std::uint32_t attributes, std::uint32_t status,
                       const char* separatorFile, const NetworkPortTest& networkPort) {
    // Order matters: the network test wins over every other rule, and a port named 'FILE:' is
    // caught before the local-port checks; an empty networkPort skips the first rule.
    if (networkPort && networkPort(portName)) return PortState::NetworkPort;
    if (portName.compare(0, 5, "FILE:") == 0) return PortState::FilePort;
    // Local ports are recognised by 'LPT' or 'USB' anywhere in the name; every other name ends as
    // Unsupported.
    if (portName.find("LPT") != std::string::npos || portName.find("USB") != std::string::npos) {
        // Only the first fault is reported: attributes 0xC00 with status 0 give Offline, while
        // attributes 0x400 alone give BidiOff even though the offline bit is set.
        if ((attributes & kAttributeEnableBidi) == 0) return PortState::BidiOff;
        if ((status & kStatusPaused) != 0) return PortState::Paused;
        if ((attributes & kAttributeWorkOffline) != 0) return PortState::Offline;
        // An empty separator file counts as none, just like a null pointer.
        if (separatorFile != nullptr && separatorFile[0] != '\0') return PortState::SeparatorPage;
        return PortState::Ready;
    }
    return PortState::Unsupported;
}

int listedModelCode(const ModelProfile& profile, const std::string& driverName) {
    const int code = modelCodeForDriver(profile, driverName);
    // A listed printer never keeps Undecided, so the rest of the code sees either a profile code
    // or Other.
    return code == kModelCodeUndecided ? kModelCodeOther : code;
}

int printerRowIcon(const PrinterTarget& printer) {
    // Model errors come first: a printer of another model shows the error icon whatever its port
    // state.
    if (printer.modelCode == kModelCodeOther || printer.modelCode == kModelCodeUndecided) {
        return IDI_PRINTER_ERROR;
    }
    // Both usable states get the program icon; every refused port state gets the information icon.
    if (printer.portState == PortState::Ready || printer.portState == PortState::NetworkPort) {
        return IDI_PROGRAM;
    }
    return IDI_PRINTER_INFORMATION;
}

PrinterMessage portStateMessage(PortState state) {
    // Each port state that refuses the printer and the text that says why.
    static const struct {
        PortState state;
        const char* text;
    } kRefusals[] = {
        {PortState::FilePort, kTextFilePort},
        {PortState::Paused, kTextPaused},
        {PortState::BidiOff, kTextBidiOff},
        {PortState::Offline, kTextOffline},
        {PortState::SeparatorPage, kTextSeparatorPage},
        {PortState::Unsupported, kTextUnsupported},
    };
    // Linear search over six entries; Ready, NetworkPort and unknown values fall through to an
    // empty message whose null text callers test.
    for (const auto& refusal : kRefusals) {
        if (refusal.state == state) return {refusal.text, IDI_PRINTER_INFORMATION};
    }
    return {};
}

ReadinessDecision decideReadiness(SpoolerRead refresh, const PrinterTarget& printer) {
    // Only a completed read goes on to the port checks; each failure code decides alone, and any
    // unlisted value is treated like NoMemory.
    switch (refresh) {
        case SpoolerRead::Done:
            break;
        case SpoolerRead::NotOpened:
            return {Readiness::Deleted, {kTextPrinterDeleted, IDI_PRINTER_INFORMATION}};
        case SpoolerRead::Unreadable:
            return {Readiness::NotReadable, {}};
        case SpoolerRead::NoMemory:
        default:
            return {Readiness::NoMemory, {}};
    }
    // A network port is usable like a ready local port; waiting jobs turn either one into
    // JobsWaiting with a warning icon.
    if (printer.portState == PortState::Ready || printer.portState == PortState::NetworkPort) {
        if (printer.jobCount != 0)
            return {Readiness::JobsWaiting, {kTextJobsWaiting, IDI_PRINTER_WARNING}};
        return {Readiness::Ready, {}};
    }
    // Any other port state yields PortUnusable with that state's refusal text.
    return {Readiness::PortUnusable, portStateMessage(printer.portState)};
}

SelectionDecision decideSelection(SelectionEnd end, const PrinterTarget& printer) {
    switch (end) {
        case SelectionEnd::Chosen:
            break;
        case SelectionEnd::Cancelled:
            return {SelectionNext::EndProgram, {}};
        case SelectionEnd::NoModelPrinter:
            return {SelectionNext::EndProgram, {kTextNoModelPrinter, IDI_PRINTER_ERROR}};
        case SelectionEnd::NotShown:
            return {SelectionNext::Read, {}};
    }
    // Checks run in a fixed order and stop at the first hit: wrong model, refused port, waiting
    // jobs, then an IPP port.
    if (printer.modelCode == kModelCodeOther) {
        return {SelectionNext::ShowAgain, {kTextOtherModel, IDI_PRINTER_ERROR}};
    }
    const PrinterMessage refusal = portStateMessage(printer.portState);
    if (refusal.text != nullptr) return {SelectionNext::ShowAgain, refusal};
    // Waiting jobs are checked only for Ready local ports here; a NetworkPort with jobs goes on to
    // the IPP test.
    if (printer.portState == PortState::Ready && printer.jobCount != 0) {
        return {SelectionNext::ShowAgain, {kTextJobsWaiting, IDI_PRINTER_WARNING}};
    }
    // An IPP port name ends the program instead of listing the printers again.
    if (printer.portName.find("/ipp") != std::string::npos) {
        return {SelectionNext::EndProgram, {kTextIppPort, IDI_PRINTER_ERROR}};
    }
    return {SelectionNext::Read, {}};
}

}  // namespace panset
