// Seeding the test prefix's spooler: printer drivers, ports and printers,
// added through the spooler API and the registry the way an installer does.
// Every call is idempotent, so tests may run in any order in one prefix;
// give each test printer names of its own.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

namespace wtest {

// Installs a printer driver of that name (level 3, files of the prefix's
// generic driver); true when it is installed afterwards.
bool addPrinterDriver(const std::string& driverName);

// Makes the port known to the spooler (a value under the Ports key that the
// local port monitor lists); true when it is listed afterwards.
bool addPort(const std::string& portName);

struct SeedPrinter {
    std::string name;
    std::string driver;
    std::string port;
    DWORD attributes = PRINTER_ATTRIBUTE_ENABLE_BIDI;
    std::string separatorFile;  // empty: none
};

// Adds the driver, the port and the printer, or updates the port, the
// attributes and the separator file of a printer that already exists.
bool addPrinter(const SeedPrinter& printer);

// Changes the attributes and the separator file of an existing printer.
bool setPrinterAttributes(const std::string& name, DWORD attributes,
                          const std::string& separatorFile);

// Deletes the printer; true when it is gone afterwards (also when it never
// existed).
bool deletePrinter(const std::string& name);

bool printerExists(const std::string& name);

// The spooler's level-2 view of the printers: name, port, driver,
// attributes, separator file.
std::vector<SeedPrinter> listPrinters();

// Deletes every printer whose driver is one of `drivers` and returns what
// was deleted, so that restorePrinters can put them back.
std::vector<SeedPrinter> removePrintersWithDrivers(const std::vector<std::string>& drivers);
void restorePrinters(const std::vector<SeedPrinter>& printers);

}  // namespace wtest
