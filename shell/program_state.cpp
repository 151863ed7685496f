/*
 * Keeps the single program state in a function-local static created on first use, and resets it
 * for a model profile.
 */
#include "shell/program_state.h"

namespace panset {

ProgramState& programState() {
    static ProgramState state;
    return state;
}

void initProgramState(ProgramState& state, const ModelProfile& profile) {
    state = ProgramState{};
    state.profile = &profile;
    // Both value arrays get one zero per catalogue item.
    const std::size_t count = static_cast<std::size_t>(profile.catalogue->itemCount());
    state.settingValues.assign(count, 0);
    state.readValues.assign(count, 0);
    state.printer.modelCode = profile.defaultModelCode;
}

}  // namespace panset
