/*
 * Seeds the spooler idempotently: each add first looks for the thing, calls the spooler or the
 * registry only when it is missing, and then looks again, so the answer is whether the state now
 * holds rather than whether the call succeeded. The enumeration helpers use the spooler's two-call
 * pattern: one call with no buffer to learn the size, a second to fill it. addPrinter is built on
 * addPrinterDriver, addPort and changePrinter. removePrintersWithDrivers and restorePrinters work
 * as a pair over the SeedPrinter records that listPrinters builds.
 */
#include "tools/driver/spooler_seed.h"

#include <winspool.h>

#include <cstdio>

namespace wtest {

namespace {

const char kPortsKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Ports";

// The prefix's own PostScript driver provides the files every installed
// driver needs; the name is what the programs look at.
const char kDriverFile[] = "wineps.drv";

// Spooler structures leave unset strings null; mapping them to "" lets every comparison and copy
// below treat absent and empty alike.
std::string text(const char* value) { return value != nullptr ? value : ""; }

bool driverInstalled(const std::string& driverName) {
    DWORD needed = 0;
    DWORD count = 0;
    // The first call passes no buffer and only reports the size needed; a zero size means no
    // drivers or a failed call, and both count as not installed.
    EnumPrinterDriversA(nullptr, nullptr, 2, nullptr, 0, &needed, &count);
    if (needed == 0) return false;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrinterDriversA(nullptr, nullptr, 2, buffer.data(), needed, &needed, &count)) {
        return false;
    }
    const auto* drivers = reinterpret_cast<const DRIVER_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (text(drivers[i].pName) == driverName) return true;
    }
    return false;
}

// Same two-call pattern as driverInstalled, over the level-1 port list.
bool portListed(const std::string& portName) {
    DWORD needed = 0;
    DWORD count = 0;
    EnumPortsA(nullptr, 1, nullptr, 0, &needed, &count);
    if (needed == 0) return false;
    std::vector<BYTE> buffer(needed);
    if (!EnumPortsA(nullptr, 1, buffer.data(), needed, &needed, &count)) return false;
    const auto* ports = reinterpret_cast<const PORT_INFO_1A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (text(ports[i].pName) == portName) return true;
    }
    return false;
}

// Opens a printer with administrative rights; null when it does not exist.
HANDLE openForChange(const std::string& name) {
    PRINTER_DEFAULTSA defaults{};
    defaults.DesiredAccess = PRINTER_ALL_ACCESS;
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<char*>(name.c_str()), &printer, &defaults)) return nullptr;
    return printer;
}

// Reads level 2 of an open printer into `buffer`.
PRINTER_INFO_2A* readInfo(HANDLE printer, std::vector<BYTE>& buffer) {
    DWORD needed = 0;
    // Size query first; `buffer` owns the bytes, so the returned pointer is valid only while the
    // caller keeps that vector alive and unchanged.
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    if (needed == 0) return nullptr;
    buffer.assign(needed, 0);
    if (!GetPrinterA(printer, 2, buffer.data(), needed, &needed)) return nullptr;
    return reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
}

// Rewrites only the port, attributes and separator file of an existing printer and keeps every
// other level-2 field as the spooler reported it. A null `port` keeps the current port, which
// setPrinterAttributes relies on.
bool changePrinter(const std::string& name, const std::string* port, DWORD attributes,
                   const std::string& separatorFile) {
    HANDLE printer = openForChange(name);
    if (printer == nullptr) return false;
    std::vector<BYTE> buffer;
    PRINTER_INFO_2A* info = readInfo(printer, buffer);
    bool done = false;
    if (info != nullptr) {
        // The current port is copied before pPortName is overwritten, because it points into
        // `buffer`.
        std::string portCopy = port != nullptr ? *port : text(info->pPortName);
        std::string separatorCopy = separatorFile;
        // The local copies supply writable strings that outlive the SetPrinterA call; the info
        // fields point into them.
        info->pPortName = &portCopy[0];
        info->Attributes = attributes;
        info->pSepFile = &separatorCopy[0];
        // Clearing the descriptor means SetPrinterA is not asked to set the printer's security.
        info->pSecurityDescriptor = nullptr;
        done = SetPrinterA(printer, 2, reinterpret_cast<BYTE*>(info), 0) != FALSE;
        if (!done) std::printf("SetPrinterA %s: error %lu\n", name.c_str(), GetLastError());
    }
    ClosePrinter(printer);
    return done;
}

}  // namespace

bool addPrinterDriver(const std::string& driverName) {
    // Already installed counts as success without touching the spooler.
    if (driverInstalled(driverName)) return true;
    // The spooler's own environment, where it lists and looks up drivers:
    // "Windows 4.0" on Windows 95/98/ME; on NT "Windows NT x86" for a 32-bit
    // caller and "Windows x64" for a 64-bit one.
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
#ifdef _WIN64
    std::string environment = "Windows x64";
#else
    std::string environment = "Windows NT x86";
#endif
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) environment = "Windows 4.0";
    std::string name = driverName;
    // Sized from the constant, so lstrcpyA copies the name and its terminator exactly.
    char driverPath[sizeof kDriverFile];
    char configFile[sizeof kDriverFile];
    char dataFile[] = "generic.ppd";
    char dataType[] = "RAW";
    lstrcpyA(driverPath, kDriverFile);
    lstrcpyA(configFile, kDriverFile);
    DRIVER_INFO_3A info{};
    info.cVersion = 3;
    info.pName = &name[0];
    info.pEnvironment = &environment[0];
    info.pDriverPath = driverPath;
    info.pDataFile = dataFile;
    info.pConfigFile = configFile;
    info.pDefaultDataType = dataType;
    // A failure is only logged; the re-check below decides, so a driver that turns out to exist
    // anyway still counts as installed.
    if (!AddPrinterDriverA(nullptr, 3, reinterpret_cast<BYTE*>(&info))) {
        std::printf("AddPrinterDriverA %s: error %lu\n", driverName.c_str(), GetLastError());
    }
    return driverInstalled(driverName);
}

bool addPort(const std::string& portName) {
    // Registers the port as a value named after it, with empty string data, under the Ports key;
    // success is judged by whether the spooler then lists it.
    if (portListed(portName)) return true;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPortsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // Size 1 stores just the terminator of the empty string.
    RegSetValueExA(key, portName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    RegCloseKey(key);
    return portListed(portName);
}

bool printerExists(const std::string& name) {
    HANDLE printer = nullptr;
    // Opened with default access, only to test that the name resolves.
    if (!OpenPrinterA(const_cast<char*>(name.c_str()), &printer, nullptr)) return false;
    ClosePrinter(printer);
    return true;
}

bool addPrinter(const SeedPrinter& seed) {
    if (!addPrinterDriver(seed.driver)) return false;
    if (!addPort(seed.port)) return false;
    // An existing printer is updated rather than added again, which keeps repeated seeding
    // idempotent.
    if (printerExists(seed.name)) {
        return changePrinter(seed.name, &seed.port, seed.attributes, seed.separatorFile);
    }
    std::string name = seed.name;
    std::string driver = seed.driver;
    std::string port = seed.port;
    std::string separator = seed.separatorFile;
    // Writable arrays, because the info fields take non-const pointers.
    char processor[] = "WinPrint";
    char dataType[] = "RAW";
    PRINTER_INFO_2A info{};
    info.pPrinterName = &name[0];
    info.pDriverName = &driver[0];
    info.pPortName = &port[0];
    info.pPrintProcessor = processor;
    info.pDatatype = dataType;
    info.pSepFile = &separator[0];
    info.Attributes = seed.attributes;
    // The returned handle is only closed; the follow-up change below reopens the printer with full
    // access.
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (printer == nullptr) {
        std::printf("AddPrinterA %s: error %lu\n", seed.name.c_str(), GetLastError());
        return false;
    }
    ClosePrinter(printer);
    // Some spoolers take the attributes only through SetPrinter.
    return changePrinter(seed.name, &seed.port, seed.attributes, seed.separatorFile);
}

bool setPrinterAttributes(const std::string& name, DWORD attributes,
                          const std::string& separatorFile) {
    return changePrinter(name, nullptr, attributes, separatorFile);
}

bool deletePrinter(const std::string& name) {
    HANDLE printer = openForChange(name);
    // When the printer cannot be opened for change, the result is whether it is absent, so a
    // printer that never existed reports true.
    if (printer == nullptr) return !printerExists(name);
    // DeletePrinter's own result is not used; the existence check after closing decides.
    DeletePrinter(printer);
    ClosePrinter(printer);
    return !printerExists(name);
}

std::vector<SeedPrinter> listPrinters() {
    std::vector<SeedPrinter> result;
    DWORD needed = 0;
    DWORD count = 0;
    // Both local printers and printer connections are listed.
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    EnumPrintersA(flags, nullptr, 2, nullptr, 0, &needed, &count);
    if (needed == 0) return result;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersA(flags, nullptr, 2, buffer.data(), needed, &needed, &count)) return result;
    const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        SeedPrinter printer;
        printer.name = text(printers[i].pPrinterName);
        printer.driver = text(printers[i].pDriverName);
        printer.port = text(printers[i].pPortName);
        printer.attributes = printers[i].Attributes;
        printer.separatorFile = text(printers[i].pSepFile);
        result.push_back(printer);
    }
    return result;
}

std::vector<SeedPrinter> removePrintersWithDrivers(const std::vector<std::string>& drivers) {
    std::vector<SeedPrinter> removed;
    // The list is taken once, before any deletion, so the deletions do not disturb the loop.
    for (const SeedPrinter& printer : listPrinters()) {
        for (const std::string& driver : drivers) {
            // A printer whose deletion fails is left out of `removed`; the break records each
            // printer at most once, even when `drivers` repeats a name.
            if (printer.driver == driver && deletePrinter(printer.name)) {
                removed.push_back(printer);
                break;
            }
        }
    }
    return removed;
}

void restorePrinters(const std::vector<SeedPrinter>& printers) {
    // Each record goes back through addPrinter, so driver, port, attributes and separator file are
    // restored; individual failures are not reported.
    for (const SeedPrinter& printer : printers) addPrinter(printer);
}

}  // namespace wtest
