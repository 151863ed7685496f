// Native benchmarks of the panel language: decoding a full answer and
// building the transfer stream.
#include <benchmark/benchmark.h>

#include "link/panel_language.h"
#include "link/transfer_stream.h"
#include "settings/profile.h"
#include "tools/simulator/printer_simulator.h"

using namespace panset;

namespace {

// A start-up answer of the simulator, padded with blank cells to 4096 bytes.
Bytes fullAnswer(const ModelProfile& profile) {
    SimulatorOptions options;
    options.panel = PanelType::Lcd;
    PrinterSimulator printer(profile, options);
    // The start token must go first, then the start-up query; the simulator's reply to both is
    // what hostReceive collects.
    printer.hostSend(kStartToken);
    printer.hostSend(queryBlock(profile, ReadRequest::StartUp));
    Bytes answer;
    printer.hostReceive(answer);
    // Pads the reply up to kReplyCapacity, or cuts it down if it is longer, so every profile
    // decodes a buffer of the same full size.
    answer.resize(kReplyCapacity, ' ');
    return answer;
}

void BM_DecodeFullAnswer(benchmark::State& state) {
    // Uses the benchmark argument as an index into allProfiles; DenseRange(0, 4) below runs
    // indices 0 through 4.
    const ModelProfile& profile = *allProfiles()[state.range(0)];
    const Bytes answer = fullAnswer(profile);
    for (auto _ : state) {
        // Fresh defaults each iteration, so every decode starts from the same values; this copy is
        // timed along with the decode.
        SettingValues values = profile.catalogue->defaults();
        int model = 0;
        int level = 0;
        PanelType panel = PanelType::Led;
        const DecodeResult result =
            decodeAnswer(answer, ReadRequest::StartUp, profile, profile.modelAnswers[0].modelCode,
                         {values, model, level, panel}, nullptr);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(values.data());
    }
    // With 1000 iterations, this reports 1000 × answer.size() bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * answer.size()));
    state.SetLabel(profile.programStem);
}
BENCHMARK(BM_DecodeFullAnswer)->DenseRange(0, 4);

void BM_TransferStream(benchmark::State& state) {
    const ModelProfile& profile = *allProfiles()[state.range(0)];
    const SettingValues values = profile.catalogue->defaults();
    for (auto _ : state) {
        std::string stream = transferStream(profile, values, {PanelType::Led, 4, 16});
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetLabel(profile.programStem);
}
BENCHMARK(BM_TransferStream)->DenseRange(0, 4);

}  // namespace

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
