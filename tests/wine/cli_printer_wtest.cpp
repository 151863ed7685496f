// pansetctl.exe with printer:NAME targets: the spooler's printer is checked
// as the programs check it, and its port decides the way: the port monitor's
// mailbox (the monitor stand-in) or the LAN address in the port name (the
// print server stand-in in this process).
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "support/lan_tour.h"
#include "tools/driver/lan_port.h"
#include "tools/driver/link_monitor.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/wine_test.h"

using namespace wtest;
using lantest::LanProgram;
using lantest::PrintServerRun;
using lantest::startPrintServer;

namespace {

const char kDriver[] = "Korvent TR5100Ace";  // a PANSETA2 model
const char kLocalPrinter[] = "Cli TR5100Ace";

struct ConsoleRun {
    DWORD code = 99;
    std::string output;  // standard output and error together
};

// Runs pansetctl.exe with `arguments`; its output goes to a file of the bin
// folder and is read back when it has ended.
ConsoleRun pansetctl(const std::string& arguments, DWORD timeoutMs = 120000) {
    static int runs = 0;
    ConsoleRun run;
    const std::string outputFile =
        outputFolder() + "cli_printer_output" + std::to_string(++runs) + ".txt";
    Process process = startWithOutput("pansetctl.exe", arguments, outputFile);
    if (process.handle == nullptr) return run;
    if (!waitExit(process, timeoutMs, &run.code)) {
        fail(__FILE__, __LINE__, "pansetctl " + arguments + " did not end");
        kill(process);
    }
    run.output = readTextFile(outputFile);
    std::printf("pansetctl %s: exit %lu\n%s", arguments.c_str(),
                static_cast<unsigned long>(run.code), run.output.c_str());
    return run;
}

bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// Read, change and apply through the mailbox of a printer on a local port.
void throughTheMailbox() {
    SeedPrinter seed;
    seed.name = kLocalPrinter;
    seed.driver = kDriver;
    seed.port = "USB002";
    WCHECK(addPrinter(seed));
    MonitorRun monitor = startMonitor("PANSETA2", "cli_printer", "");
    const std::string target = std::string("\"printer:") + kLocalPrinter + "\"";

    // No --model: the driver names it and the printer's answer confirms it.
    const ConsoleRun read = pansetctl("read " + target + " --format json");
    WCHECK_EQ(read.code, 0ul);
    WCHECK(contains(read.output, "\"PITCH\": \"10 CPI\""));
    WCHECK(contains(readTextFile(monitor.logFile), "?MODEL  \\r?OPTION \\r?VER    \\r?NVRAM  \\r"));

    const std::string file = outputFolder() + "cli_printer_backup";
    DeleteFileA((file + ".a2f").c_str());
    WCHECK_EQ(pansetctl("read " + target + " -o \"" + file + "\"").code, 0ul);
    WCHECK_EQ(pansetctl("set \"" + file + ".a2f\" \"MENU1.PITCH=17 CPI\"").code, 0ul);
    const ConsoleRun applied = pansetctl("apply \"" + file + ".a2f\" " + target + " --verify");
    WCHECK_EQ(applied.code, 0ul);
    WCHECK(contains(applied.output, "verified"));
    WCHECK_EQ(nvramValue(monitor, "MENU1   PITCH   "), std::string("17 CPI "));
    WCHECK(contains(readTextFile(monitor.logFile), "SAVE   \\rEXIT   \\r"));
    stopMonitor(monitor);
}

// A spooler printer on an LPR port "IP_<address>": the LAN way, to the
// print server stand-in on that address.
void throughTheLan() {
    const LanProgram program{"PANSETA2", kDriver, "127.0.0.81", "cli_printer_lan"};
    PrintServerRun server = startPrintServer(program, printserver::DataMode::Printer);
    if (!server.server) return;
    const std::string printer = "Cli LAN TR5100Ace";
    WCHECK(addLanPrinter("PANSETA2", printer, kDriver, lanPortName("PANSETA2", program.address)));
    const ConsoleRun read = pansetctl("read \"printer:" + printer + "\"");
    WCHECK_EQ(read.code, 0ul);
    WCHECK(contains(read.output, "MENU1"));
    WCHECK(server.server->record().dataConnections >= 1);
    WCHECK(contains(readTextFile(server.files.logFile), "?NVRAM  \\r"));
}

// Printers the checks refuse: nothing is sent, the programs' own words say why.
void refusedPrinters() {
    SeedPrinter bidiOff;
    bidiOff.name = "Cli TR5100Ace no bidi";
    bidiOff.driver = kDriver;
    bidiOff.port = "USB002";
    bidiOff.attributes = 0;
    WCHECK(addPrinter(bidiOff));
    SeedPrinter filePort = bidiOff;
    filePort.name = "Cli TR5100Ace to file";
    filePort.port = "FILE:";
    filePort.attributes = PRINTER_ATTRIBUTE_ENABLE_BIDI;
    WCHECK(addPrinter(filePort));
    const struct {
        std::string printer;
        DWORD code;
        const char* says;
        std::string also;  // an unknown name is answered with the printers there are
    } cases[] = {
        {bidiOff.name, 3, "The bi-directional function of printer is invalid.", ""},
        {filePort.name, 3, "The FILE is selected as output.", ""},
        {"Cli no such printer", 2, "no printer named \"Cli no such printer\"",
         "printer:" + bidiOff.name},
    };
    for (const auto& c : cases) {
        const ConsoleRun run = pansetctl("read \"printer:" + c.printer + "\"", 30000);
        WCHECK_EQ(run.code, c.code);
        WCHECK(contains(run.output, c.says));
        WCHECK(contains(run.output, c.also));
    }
}

}  // namespace

int main() {
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);  // for the print server stand-in
    throughTheMailbox();
    throughTheLan();
    refusedPrinters();
    return finish();
}
