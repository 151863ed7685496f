/*
 * LanLink carries one conversation over the LAN library. start loads and starts the library,
 * derives the device address from the port name and opens the port. send and receive wrap each
 * write and read in fixed pauses and show their own failure messages. end closes, cleans up and
 * unloads. start sets port_ and loaded_ only on success, and end acts only while loaded_ is set.
 */
#include "link/lan_link.h"

namespace panset {

namespace {

// The print server takes a send only after a quiet second and needs another
// before the next request; a receive, answered or not, is given the same.
constexpr int kBeforeLanSendMs = 1000;
constexpr int kAfterLanSendMs = 1000;
constexpr int kAfterLanReceiveMs = 1000;

}  // namespace

const char* const kLanInitFailure =
    "Initialization of Library for LAN connection failed.\n\nClose PANSET and re-boot your PC.";
const char* const kLanNoResponse =
    "No response from Printer.\n\nConfirm if cable is connected and if Printer power is on.";
const char* const kLanSendFailure =
    "Command sending to printer failed.\n\nConfirm if cable is connected and if Printer power is "
    "on.";
const char* const kLanReceiveFailure =
    "Data recieving from Printer failed.\n\nConfirm if cable is connected and if Printer power "
    "is on.";
const char* const kLanReleaseFailure =
    "Release of Library for LAN connection failed. \n\nClose PANSET and re-boot your PC.";

std::string lanDeviceAddress(const ModelProfile& profile, const std::string& portName) {
    // For example, "LAN_ABC_2" gives "ABC", "LAN_ABC" gives "ABC", and a name without '_' gives an
    // empty address. Under the other rule, "ABC:" gives "ABC", and a name without ':' stays whole.
    if (profile.lan.addressRule == LanAddressRule::AfterUnderscore) {
        const std::size_t first = portName.find('_');
        if (first == std::string::npos) return std::string();
        const std::size_t second = portName.find('_', first + 1);
        return portName.substr(
            first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    return portName.substr(0, portName.find(':'));
}

bool LanLink::start(std::string& failureText) {
    // Set first so that every early false carries the initialisation message. Only an open failure
    // replaces it.
    failureText = kLanInitFailure;
    port_ = -1;
    loaded_ = false;
    if (!library_.load()) return false;
    if (!library_.startup()) {
        // A failed startup is unloaded without cleanup.
        library_.unload();
        return false;
    }
    // Written back into the shared printer target.
    printer_.deviceAddress = lanDeviceAddress(profile_, printer_.portName);
    // A name without an address cannot reach a printer: the no-response end.
    const std::intptr_t port =
        printer_.deviceAddress.empty() ? -1 : library_.openPort(printer_.deviceAddress);
    if (port == -1) {
        failureText = kLanNoResponse;
        library_.cleanup();
        library_.unload();
        return false;
    }
    port_ = port;
    loaded_ = true;
    return true;
}

bool LanLink::send(const std::string& bytes) {
    // With the pause after it, every send takes at least two seconds of the clock, whether or not
    // the write succeeds.
    clock_.sleep(kBeforeLanSendMs);
    const bool written = library_.writePort(
        port_, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!written) {
        library_.getError(port_);
        ui_.showMessage(kLanSendFailure, IDI_PRINTER_ERROR);
    }
    clock_.sleep(kAfterLanSendMs);
    return written;
}

bool LanLink::receive(Bytes& reply) {
    Bytes buffer(kReplyCapacity, 0);
    std::size_t received = 0;
    if (library_.readPort(port_, buffer.data(), buffer.size(), received)) {
        clock_.sleep(kAfterLanReceiveMs);
        // Never more than the buffer held, so the resize cannot grow it.
        if (received > buffer.size()) received = buffer.size();
        buffer.resize(received);
        reply = std::move(buffer);
        return true;
    }
    // On failure the reply is emptied.
    reply.clear();
    library_.getError(port_);
    ui_.showMessage(kLanReceiveFailure, IDI_PRINTER_ERROR);
    clock_.sleep(kAfterLanReceiveMs);
    return false;
}

void LanLink::end() {
    if (!loaded_) return;
    loaded_ = false;
    bool released = library_.closePort(port_);
    port_ = -1;
    // Cleanup runs only after a successful close, and port_ is reset either way.
    if (released) released = library_.cleanup();
    // The library is unloaded whatever else failed.
    const bool unloaded = library_.unload();
    // Any failed step of the release shows this one message.
    if (!released || !unloaded) ui_.showMessage(kLanReleaseFailure, IDI_PRINTER_ERROR);
}

}  // namespace panset
