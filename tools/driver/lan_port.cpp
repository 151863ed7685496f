/*
 * Derives the spooler port name that carries a print server address and adds a printer on that
 * port. For the two programs asksForLprPort picks, the port is "IP_<address>" and first gets its
 * own key under the LPR monitor's Ports key; the others take "<address>:lp" and need only the
 * printer.
 */
#include "tools/driver/lan_port.h"

#include <windows.h>

#include "tools/driver/spooler_seed.h"

namespace wtest {

namespace {

const char kLprPortsKey[] = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\LPR Port\\Ports";

bool asksForLprPort(const std::string& program) {
    return program == "PANSETA2" || program == "PANSETB2";
}

}  // namespace

std::string lanPortName(const std::string& program, const std::string& address) {
    return asksForLprPort(program) ? "IP_" + address : address + ":lp";
}

bool addLanPrinter(const std::string& program, const std::string& printerName,
                   const std::string& driver, const std::string& portName) {
    if (asksForLprPort(program)) {
        HKEY key = nullptr;
        const std::string path = std::string(kLprPortsKey) + "\\" + portName;
        // Only the key's existence is written; if it cannot be created, false is returned before
        // any printer is added.
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
    }
    SeedPrinter seed;
    seed.name = printerName;
    seed.driver = driver;
    seed.port = portName;
    return addPrinter(seed);
}

}  // namespace wtest
