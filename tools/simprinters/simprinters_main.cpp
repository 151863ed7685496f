// simprinters: a fleet of simulated printers in a process of its own. Each
// loopback address given serves a printer simulator of one model on the
// raw TCP port, one connection at a time, and after every conversation the
// printer's NVRAM goes to a dump file in the state folder, so that a test
// (or a person) sees what a fleet run left in each printer. Silent
// addresses take the bytes and never answer; an item can be refused, so
// that a write is not taken whole. With --identify each address serves the
// device service (TCP 9200) too, which pansetctl discover asks for the
// device's identification. Runs until SIGTERM or SIGINT, or until its
// lifetime has passed.
#include <arpa/inet.h>
#include <signal.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/setting_views.h"
#include "cli/side_by_side.h"
#include "files/file_io.h"
#include "tools/simprinters/device_service.h"
#include "tools/simprinters/tcp_print_server.h"

namespace panset {
namespace {

// More addresses than this is a typing error, not a fleet.
constexpr std::uint32_t kMostPrinters = 16384;
// Descriptors besides a listener and a connection per printer: the
// standard streams and the state files being written.
constexpr rlim_t kSpareDescriptors = 64;
// The servers outlive the wait for a signal by this much, so that the end
// is always the main thread's.
constexpr int kServerLifetimeMarginMs = 60000;

struct UsageError {
    std::string message;
};

std::uint32_t addressValue(const std::string& text) {
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1) {
        throw UsageError{"\"" + text + "\" is no IPv4 address"};
    }
    return ntohl(address.s_addr);
}

std::string addressText(std::uint32_t value) {
    in_addr address{};
    address.s_addr = htonl(value);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// "A", "A-B" (both whole addresses) or "A-N" (N the last number of the
// last address) as the addresses they name, in order.
std::vector<std::string> addressesOf(const std::string& text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return {addressText(addressValue(text))};
    const std::uint32_t first = addressValue(text.substr(0, dash));
    std::string lastText = text.substr(dash + 1);
    if (lastText.find('.') == std::string::npos) {
        const std::string firstText = addressText(first);
        lastText = firstText.substr(0, firstText.rfind('.') + 1) + lastText;
    }
    const std::uint32_t last = addressValue(lastText);
    if (last < first || last - first >= kMostPrinters) {
        throw UsageError{"\"" + text + "\" is no range of at most " +
                         std::to_string(kMostPrinters) + " addresses"};
    }
    std::vector<std::string> addresses;
    for (std::uint32_t value = first; value <= last; ++value) {
        addresses.push_back(addressText(value));
    }
    return addresses;
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

const ModelProfile& modelNamed(const std::string& name) {
    for (const ModelProfile* profile : allProfiles()) {
        if (sameName(profile->programStem, name)) return *profile;
    }
    throw UsageError{"unknown model \"" + name +
                     "\" (PANSETA2, PANSETB2, PANSET, PANSETB1 or PANSETA1)"};
}

// The valueIndex of PAGE.ITEM, as pansetctl names items.
int itemNamed(const ModelProfile& profile, const std::string& name) {
    for (const SettingItem& item : profile.catalogue->items()) {
        if (sameName(pageName(item.page) + "." + item.name, name)) {
            return item.valueIndex;
        }
    }
    throw UsageError{"\"" + name + "\" names no item of " + profile.programStem +
                     " (PAGE.ITEM, e.g. MENU1.FONT)"};
}

// The dump replaces the old one whole: a reader never sees half of it.
void saveDump(const std::string& path, const PrinterSimulator& printer) {
    const std::string dump = printer.dumpNvram();
    std::string reason;
    const std::vector<std::uint8_t> image(dump.begin(), dump.end());
    if (writeFileImage(path, image, WriteMode::Replace, &reason) != WriteStatus::Written) {
        std::cerr << "simprinters: " << path << " cannot be written"
                  << (reason.empty() ? "" : ": " + reason) << "\n";
    }
}

// A dump left by an earlier run is the printer's NVRAM to start from.
void loadDump(const std::string& path, PrinterSimulator& printer) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    const std::string dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!printer.loadNvram(dump)) {
        throw UsageError{path + " is no NVRAM dump of a " + printer.profile().programStem};
    }
}

int run(int argc, char** argv) {
    CLI::App app{
        "simprinters: simulated printers on loopback addresses, one per address, "
        "serving raw TCP until SIGTERM or SIGINT",
        "simprinters"};
    std::vector<std::string> ranges, silentRanges;
    std::string modelName = "PANSETA2", panelName = "LED", stateDir, firmware = "01A", refused;
    int port = 9100, lifetime = 3600;
    bool identify = false;
    std::string identification;
    app.add_option("ADDRESS", ranges,
                   "An address, or a range: 127.0.17.1-127.0.17.24 or 127.0.17.1-24");
    app.add_option("--silent", silentRanges,
                   "An address or range served by printers that never answer");
    app.add_option("--model", modelName, "The program whose printer is simulated (PANSETA2)");
    app.add_option("--panel", panelName, "LED or LCD")
        ->check(CLI::IsMember({"LED", "LCD"}, CLI::ignore_case));
    app.add_option("--firmware", firmware, "The firmware code the printers answer (01A)");
    app.add_option("--refuse", refused,
                   "An item (PAGE.ITEM) whose value the printers never take from a transfer");
    app.add_option("--port", port, "The port (9100)")->check(CLI::Range(1, 65535));
    app.add_option("--state", stateDir,
                   "A folder for each printer's NVRAM dump (ADDRESS.nvram), written after "
                   "every conversation and taken up again at the next start");
    app.add_flag("--identify", identify,
                 "Serve the device service (TCP 9200) on every address too, answering the "
                 "identification of the model's print server");
    app.add_option("--identification", identification,
                   "The identification the device service answers instead (implies --identify)");
    app.add_option("--lifetime", lifetime, "Seconds until the printers stop by themselves (3600)")
        ->check(CLI::Range(1, 7 * 24 * 3600));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    const ModelProfile& profile = modelNamed(modelName);
    SimulatorOptions simulator;
    simulator.panel = (panelName == "LCD" || panelName == "lcd") ? PanelType::Lcd : PanelType::Led;
    simulator.firmwareCode = firmware;
    if (!refused.empty()) simulator.refusedTransferItem = itemNamed(profile, refused);
    struct Printer {
        std::string address;
        bool silent;
    };
    std::vector<Printer> printers;
    auto add = [&](const std::vector<std::string>& texts, bool silent) {
        for (const std::string& text : texts) {
            for (const std::string& address : addressesOf(text)) {
                const bool seen =
                    std::any_of(printers.begin(), printers.end(),
                                [&](const Printer& printer) { return printer.address == address; });
                if (seen) throw UsageError{address + " is given twice"};
                printers.push_back({address, silent});
            }
        }
    };
    add(ranges, false);
    add(silentRanges, true);
    if (printers.empty()) throw UsageError{"no ADDRESS given"};
    if (printers.size() > kMostPrinters) {
        throw UsageError{"at most " + std::to_string(kMostPrinters) + " printers"};
    }
    // Every printer may hold its listener and a connection at once.
    const rlim_t needed = 2 * static_cast<rlim_t>(printers.size()) + kSpareDescriptors;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < needed) {
        rlimit raised = limit;
        raised.rlim_cur =
            limit.rlim_max == RLIM_INFINITY ? needed : std::min(needed, limit.rlim_max);
        if (setrlimit(RLIMIT_NOFILE, &raised) != 0 || raised.rlim_cur < needed) {
            throw UsageError{std::to_string(printers.size()) + " printers need " +
                             std::to_string(needed) +
                             " file descriptors; raise the limit (ulimit -n)"};
        }
    }
    std::error_code ec;
    if (!stateDir.empty() && !std::filesystem::is_directory(stateDir, ec)) {
        throw UsageError{stateDir + ": the state folder does not exist"};
    }

    // The servers' threads inherit the mask, so the signals reach only the
    // wait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::vector<std::unique_ptr<TcpPrintServer>> servers;
    std::vector<std::unique_ptr<DeviceService>> services;
    if (!identification.empty()) identify = true;
    if (identification.empty()) identification = deviceIdentification(profile);
    int unbound = 0;
    for (const Printer& printer : printers) {
        TcpServerOptions options;
        options.address = printer.address;
        options.port = port;
        options.silent = printer.silent;
        options.lifetimeMs = lifetime * 1000 + kServerLifetimeMarginMs;
        options.ownThread = false;
        std::string dumpPath;
        if (!stateDir.empty()) {
            dumpPath = stateDir + "/" + printer.address +
                       (port == 9100 ? "" : "-" + std::to_string(port)) + ".nvram";
            options.conversationEnded = [dumpPath](const PrinterSimulator& simulated) {
                saveDump(dumpPath, simulated);
            };
        }
        auto server = std::make_unique<TcpPrintServer>(profile, simulator, options);
        if (!server->listening()) {
            std::cerr << "simprinters: " << printer.address << ":" << port << " cannot be bound\n";
            ++unbound;
            continue;
        }
        if (!dumpPath.empty()) {
            server->withPrinter([&](PrinterSimulator& simulated) {
                loadDump(dumpPath, simulated);
                saveDump(dumpPath, simulated);
                return 0;
            });
        }
        servers.push_back(std::move(server));
        if (!identify) continue;
        auto service = std::make_unique<DeviceService>(printer.address, identification,
                                                       lifetime * 1000 + kServerLifetimeMarginMs);
        if (!service->listening()) {
            std::cerr << "simprinters: " << printer.address << ":9200 cannot be bound\n";
            ++unbound;
            continue;
        }
        services.push_back(std::move(service));
    }
    if (unbound > 0) return 1;
    std::cout << "simprinters: " << servers.size() << " " << profile.programStem
              << (servers.size() == 1 ? " printer" : " printers") << " listening on port " << port
              << "\n"
              << std::flush;

    // The servers wait for their hosts side by side, as fibers on a thread
    // per processor: ten thousand simulated printers need not wake ten
    // thousand threads, and leave the processors to the program under test.
    std::atomic<std::size_t> next{0};
    const auto serveNext = [&] {
        for (std::size_t i = next++; i < servers.size(); i = next++) servers[i]->serve();
    };
    std::vector<std::thread> serving;
    serving.emplace_back([&] {
        if (cli::side_by_side::run(static_cast<int>(servers.size()), serveNext)) return;
        // Not one fiber could be had: a thread each.
        std::vector<std::thread> each;
        for (const auto& server : servers) {
            each.emplace_back([server = server.get()] { server->serve(); });
        }
        for (std::thread& thread : each) thread.join();
    });

    const timespec wait{lifetime, 0};
    int stoppedBy = -1;
    do {
        stoppedBy = sigtimedwait(&stopSignals, nullptr, &wait);
    } while (stoppedBy < 0 && errno == EINTR);
    for (const auto& server : servers) server->stop();
    for (std::thread& thread : serving) thread.join();
    servers.clear();  // each has finished its conversation and stopped
    services.clear();
    std::cerr << "simprinters: stopped"
              << (stoppedBy == SIGTERM  ? " by SIGTERM"
                  : stoppedBy == SIGINT ? " by SIGINT"
                                        : ", lifetime over")
              << "\n";
    return 0;
}

}  // namespace
}  // namespace panset

int main(int argc, char** argv) {
    try {
        return panset::run(argc, argv);
    } catch (const panset::UsageError& e) {
        std::cerr << "simprinters: " << e.message << "\n";
        return 2;
    }
}
