/*
 * Keeps the process-wide panel type and program state, and resets the state for a profile.
 */
#include "session/program_state.h"

#include <atomic>

namespace panset {

namespace {
std::atomic<PanelType> g_panelType{PanelType::Led};
}  // namespace

PanelType panelType() { return g_panelType.load(); }
void setPanelType(PanelType type) { g_panelType.store(type); }

ProgramState& programState() {
    static ProgramState state;
    return state;
}

// Clears every field first, then stores the profile pointer, so the profile must outlive the
// state. Both value arrays get one zero per catalogue item.
void initProgramState(ProgramState& state, const ModelProfile& profile) {
    state = ProgramState{};
    state.profile = &profile;
    const std::size_t count = static_cast<std::size_t>(profile.catalogue->itemCount());
    state.settingValues.assign(count, 0);
    state.readValues.assign(count, 0);
    state.printer.modelCode = profile.defaultModelCode;
}

}  // namespace panset
