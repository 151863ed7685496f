// Fuzz target: the decoding of a printer's answer, for every build and
// request code, followed by the transfer stream of what was decoded.
#include <cstddef>
#include <cstdint>

#include "link/panel_language.h"
#include "link/transfer_stream.h"
#include "settings/profile.h"

using namespace panset;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto profiles = allProfiles();
    const ModelProfile& profile = *profiles[data[0] % profiles.size()];
    const ReadRequest requests[] = {ReadRequest::StartUp, ReadRequest::Reading,
                                    ReadRequest::AfterDefaulting};
    const ReadRequest request = requests[(data[1] >> 1) % 3];
    PanelType panel = (data[1] & 1) ? PanelType::Lcd : PanelType::Led;
    const Bytes answer(data + 2, data + size);

    SettingValues readValues = profile.catalogue->defaults();
    int reportedModelCode = 0;
    int firmwareLevel = 0;
    std::size_t refused = 0;
    const DecodeResult result = decodeAnswer(
        answer, request, profile, profile.defaultModelCode,
        {readValues, reportedModelCode, firmwareLevel, panel}, [&](const SettingItem& item) {
            if (item.valueIndex < 0 || item.valueIndex >= profile.catalogue->itemCount()) {
                __builtin_trap();
            }
            ++refused;
        });
    if (firmwareLevel < 0 || firmwareLevel > static_cast<int>(profile.firmwareCodes.size())) {
        __builtin_trap();
    }
    if (readValues.size() != static_cast<std::size_t>(profile.catalogue->itemCount())) {
        __builtin_trap();
    }
    // Every refusal needs at least a group, an item and a value cell.
    if (refused * 9 > answer.size()) __builtin_trap();
    if (result.nvramSeen) {
        const std::string stream =
            transferStream(profile, readValues, {panel, firmwareLevel, reportedModelCode});
        if (stream.size() >= 4096) __builtin_trap();
    }
    return 0;
}
