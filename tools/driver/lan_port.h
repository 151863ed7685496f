// A printer on the LAN for the programs: the spooler port that makes a
// program take the LAN way, with the print server's address in its name.
#pragma once

#include <string>

namespace wtest {

// The port name that carries `address` as the program derives it: an LPR
// port "IP_<address>" for PANSETA2 and PANSETB2, "<address>:lp" for PANSET,
// PANSETB1 and PANSETA1. `address` may be empty or malformed on purpose.
std::string lanPortName(const std::string& program, const std::string& address);

// Makes `portName` a network port for the program (PANSETA2 and PANSETB2
// take the system's LPR ports; the older programs go by the name alone) and
// adds the printer on it.
bool addLanPrinter(const std::string& program, const std::string& printerName,
                   const std::string& driver, const std::string& portName);

}  // namespace wtest
