// The spooler's side of the printer checks (see spooler_win.h).
#include "printers/spooler_win.h"

#include <winspool.h>

#include <cstdlib>

namespace panset {

namespace {

const char kLprPortsKey[] = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\LPR Port\\Ports";

// The spooler never asks for more than a few rounds of a growing buffer; a
// bound keeps a spooler that keeps changing its answer from looping forever.
constexpr int kMaxBufferRounds = 8;

// A zero-filled buffer from calloc, released on every way out.
class Buffer {
  public:
    Buffer() = default;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() { std::free(data_); }
    // Replaces the buffer by a zero-filled one of `size` bytes; false when
    // there is no memory.
    bool allocate(DWORD size) {
        std::free(data_);
        data_ = static_cast<BYTE*>(std::calloc(size > 0 ? size : 1, 1));
        size_ = data_ != nullptr ? size : 0;
        return data_ != nullptr;
    }
    BYTE* data() const { return data_; }
    DWORD size() const { return size_; }

  private:
    BYTE* data_ = nullptr;
    DWORD size_ = 0;
};

// An open spooler printer, closed on every way out.
class PrinterHandle {
  public:
    PrinterHandle() = default;
    PrinterHandle(const PrinterHandle&) = delete;
    PrinterHandle& operator=(const PrinterHandle&) = delete;
    ~PrinterHandle() {
        if (handle_ != nullptr) ClosePrinter(handle_);
    }
    // Opens by the wide name with the wide spooler calls, else by the
    // narrow name; no defaults.
    bool open(const PrinterTarget& printer, bool wide) {
        if (wide) {
            std::wstring name = printer.printerNameWide;
            return OpenPrinterW(&name[0], &handle_, nullptr) != FALSE && handle_ != nullptr;
        }
        std::string name = printer.printerName;
        return OpenPrinterA(&name[0], &handle_, nullptr) != FALSE && handle_ != nullptr;
    }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_ = nullptr;
};

// Level-2 information of an open printer.
SpoolerRead readPrinterInfo(HANDLE printer, Buffer& buffer) {
    DWORD needed = 0;
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    if (needed < sizeof(PRINTER_INFO_2A)) return SpoolerRead::Unreadable;
    if (!buffer.allocate(needed)) return SpoolerRead::NoMemory;
    if (!GetPrinterA(printer, 2, buffer.data(), buffer.size(), &needed)) {
        return SpoolerRead::Unreadable;
    }
    return SpoolerRead::Done;
}

std::string narrow(const char* text) { return text != nullptr ? text : ""; }

std::string narrow(const wchar_t* text) {
    if (text == nullptr || text[0] == L'\0') return "";
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return "";
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &result[0], size, nullptr, nullptr);
    result.resize(static_cast<std::size_t>(size - 1));
    return result;
}

template <typename Info>
void copyRecord(const Info& info, EnumeratedPrinter& out) {
    out.serverName = narrow(info.pServerName);
    out.printerName = narrow(info.pPrinterName);
    out.shareName = narrow(info.pShareName);
    out.portName = narrow(info.pPortName);
    out.driverName = narrow(info.pDriverName);
    out.comment = narrow(info.pComment);
    out.location = narrow(info.pLocation);
    out.separatorFile = narrow(info.pSepFile);
    out.printProcessor = narrow(info.pPrintProcessor);
    out.dataType = narrow(info.pDatatype);
    out.parameters = narrow(info.pParameters);
    out.attributes = info.Attributes;
    out.status = info.Status;
}

// Calls `enumerate(buffer, size, &needed, &count)` with a buffer grown to
// what the spooler asks for; false when it fails for another reason or
// there is no memory.
template <typename Enumerate>
bool enumerateGrowing(Buffer& buffer, DWORD& count, Enumerate enumerate) {
    DWORD needed = 0;
    count = 0;
    if (enumerate(nullptr, 0, &needed, &count)) return true;
    for (int round = 0; round < kMaxBufferRounds; ++round) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size()) return false;
        if (!buffer.allocate(needed)) return false;
        count = 0;
        if (enumerate(buffer.data(), buffer.size(), &needed, &count)) return true;
    }
    return false;
}

// A printer read with the wide calls keeps its wide name (its narrow one
// may not open it); the narrow records have none.
void keepWideName(const PRINTER_INFO_2W& info, EnumeratedPrinter& out) {
    if (info.pPrinterName != nullptr) out.printerNameWide = info.pPrinterName;
}
void keepWideName(const PRINTER_INFO_2A&, EnumeratedPrinter&) {}

// The level-2 records of the spooler's local and connected printers,
// through EnumPrintersW or EnumPrintersA.
template <typename Info, typename EnumPrinters>
std::vector<EnumeratedPrinter> enumeratePrinters(EnumPrinters enumPrinters) {
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    std::vector<EnumeratedPrinter> result;
    Buffer buffer;
    DWORD count = 0;
    const bool done = enumerateGrowing(
        buffer, count, [&](BYTE* data, DWORD size, DWORD* needed, DWORD* returned) {
            return enumPrinters(flags, nullptr, 2, data, size, needed, returned) != FALSE;
        });
    if (!done || buffer.data() == nullptr) return result;
    const auto* records = reinterpret_cast<const Info*>(buffer.data());
    result.resize(count);
    for (DWORD i = 0; i < count; ++i) {
        copyRecord(records[i], result[i]);
        keepWideName(records[i], result[i]);
    }
    return result;
}

}  // namespace

std::vector<EnumeratedPrinter> EnumerateSpoolerPrinters(bool wide) {
    return wide ? enumeratePrinters<PRINTER_INFO_2W>(EnumPrintersW)
                : enumeratePrinters<PRINTER_INFO_2A>(EnumPrintersA);
}

std::vector<std::string> LprPortNames() {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kLprPortsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return names;
    }
    for (DWORD index = 0;; ++index) {
        char name[260] = {};
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, length < sizeof name ? length : sizeof name - 1);
    }
    RegCloseKey(key);
    return names;
}

bool IsSpoolerNetworkPort(const std::string& portName, const std::string& monitorDescription) {
    Buffer buffer;
    DWORD count = 0;
    const bool done =
        enumerateGrowing(buffer, count, [](BYTE* data, DWORD size, DWORD* needed, DWORD* returned) {
            return EnumPortsA(nullptr, 2, data, size, needed, returned) != FALSE;
        });
    if (!done || buffer.data() == nullptr) return false;
    const auto* records = reinterpret_cast<const PORT_INFO_2A*>(buffer.data());
    std::vector<SpoolerPort> ports;
    for (DWORD i = 0; i < count; ++i) {
        ports.push_back({narrow(records[i].pPortName), narrow(records[i].pDescription)});
    }
    return isNetworkPortIn(portName, ports, LprPortNames(), monitorDescription);
}

NetworkPortTest NetworkPortTestOf(const ModelProfile& profile) {
    if (!asksSpoolerForNetworkPort(profile)) return hasLanPortMarker;
    const std::string monitor = profile.lan.networkPortMonitor;
    return [monitor](const std::string& port) { return IsSpoolerNetworkPort(port, monitor); };
}

SpoolerRead ReadSpoolerPrinter(PrinterTarget& printer, bool wide,
                               const NetworkPortTest& networkPort) {
    PrinterHandle handle;
    if (!handle.open(printer, wide)) {
        printer.portState = PortState::Unsupported;
        return SpoolerRead::NotOpened;
    }
    Buffer buffer;
    const SpoolerRead read = readPrinterInfo(handle.get(), buffer);
    if (read != SpoolerRead::Done) return read;
    const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    printer.jobCount = info->cJobs;
    printer.portName = narrow(info->pPortName);
    printer.driverName = narrow(info->pDriverName);
    printer.portState =
        ClassifyPort(printer.portName, info->Attributes, info->Status, info->pSepFile, networkPort);
    return SpoolerRead::Done;
}

}  // namespace panset
