// apply --verify to a fleet of simulated printers, one at a time and N at a
// time. Prints both times, one printer alone, the floor of the fixed pauses
// of one printer (the pauses the three conversations ask for, counted by a
// recording clock against the simulator), and the ratio of the parallel run
// to (printers / N) times one printer. Goal: a ratio under 1.2.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "cli/pansetctl.h"
#include "tools/simprinters/tcp_print_server.h"
#include "tests/link/support/conversation_fixture.h"

using namespace panset;

namespace {

// The fixed pauses of one apply --verify: the start-up read, the transfer
// and the read back, over the LAN link.
double floorSeconds(const ModelProfile& profile, const SettingValues& values) {
    testing_support::ConversationBench bench(profile, {}, PortState::NetworkPort);
    bench.state.printer.portName = "LAN_127.0.0.1";
    bench.read(static_cast<int>(ReadRequest::StartUp));
    bench.state.settingValues = values;
    bench.write(static_cast<int>(WriteRequest::Transferring));
    bench.read(static_cast<int>(ReadRequest::Reading));
    const auto& pauses = bench.clock.pauses;
    return std::accumulate(pauses.begin(), pauses.end(), 0.0) / 1000.0;
}

double timeApply(const std::string& file, const std::vector<std::string>& targets, int jobs,
                 int& status) {
    std::vector<std::string> args{"apply", file, "--verify", "--jobs", std::to_string(jobs)};
    args.insert(args.end(), targets.begin(), targets.end());
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    status = cli::runPansetctl(args, out, err);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (status != 0) std::fprintf(stderr, "%s%s", out.str().c_str(), err.str().c_str());
    return took.count();
}

}  // namespace

int main(int argc, char** argv) {
    const int printers = argc > 1 ? std::atoi(argv[1]) : 32;
    const int jobs = argc > 2 ? std::atoi(argv[2]) : 16;
    if (printers < 1 || printers > 200 || jobs < 1) {
        std::fprintf(stderr, "usage: bench_cli_fleet [PRINTERS 1..200] [JOBS]\n");
        return 2;
    }
    const ModelProfile& profile = profilePanseta2();
    SettingValues values = profile.catalogue->defaults();
    for (const SettingItem& item : profile.catalogue->items()) {
        if (item.page == PageId::Menu1 && item.name == "FONT") values[item.valueIndex] = 6;
        if (item.page == PageId::Config && item.name == "LOCK") values[item.valueIndex] = 2;
    }

    std::vector<std::unique_ptr<TcpPrintServer>> servers;
    std::vector<std::string> targets;
    for (int i = 0; i < printers; ++i) {
        const std::string address = "127.0.13." + std::to_string(1 + i);
        servers.push_back(std::make_unique<TcpPrintServer>(
            profile, SimulatorOptions{}, TcpServerOptions{address, 9100, false, 7200000}));
        if (!servers.back()->listening()) {
            std::fprintf(stderr, "cannot listen on %s:9100\n", address.c_str());
            return 1;
        }
        targets.push_back("lan:" + address);
    }
    const std::string file =
        (std::filesystem::temp_directory_path() / "pansetctl-bench.a2f").string();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(values.data()),
                  static_cast<std::streamsize>(values.size()));
    }

    int status = 0;
    const double floor = floorSeconds(profile, values);
    const double one = timeApply(file, {targets.front()}, 1, status);
    const double parallel = timeApply(file, targets, jobs, status);
    const double serial = timeApply(file, targets, 1, status);
    std::filesystem::remove(file);

    const double waves = static_cast<double>(printers) / jobs;
    std::printf("printers                    %d\n", printers);
    std::printf("floor of the fixed pauses   %.1f s per printer\n", floor);
    std::printf("one printer                 %.1f s\n", one);
    std::printf("--jobs 1                    %.1f s\n", serial);
    std::printf("--jobs %-3d                  %.1f s\n", jobs, parallel);
    std::printf("ratio --jobs %d / (%d/%d x one printer)   %.3f (goal < 1.2)\n", jobs, printers,
                jobs, parallel / (waves * one));
    return status == 0 ? 0 : 1;
}
