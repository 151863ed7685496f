/*
 * Members are initialised in declaration order, so each link receives a simulator, server, view,
 * clock and user interface that are already built.
 */
#include "tests/link/support/conversation_fixture.h"

namespace panset {
namespace testing_support {

ConversationBench::ConversationBench(const ModelProfile& p, SimulatorOptions options,
                                     PortState port)
    : profile(p),
      printer(p, std::move(options)),
      server(printer),
      view(server),
      transport(view, mailboxClock, oddStatusRule(p)),
      mailboxLink(transport, [this]() { ++wakeUps; }),
      library(printer),
      lanLink(p, state.printer, library, clock, ui),
      context{state, panel, *this, clock, ui} {
    // initProgramState runs first so the port state, model code and port name set after it
    // survive. A profile without model answers gets model code 0.
    initProgramState(state, p);
    state.printer.portState = port;
    state.printer.modelCode = p.modelAnswers.empty() ? 0 : p.modelAnswers[0].modelCode;
    state.printer.portName = p.lan.addressRule == LanAddressRule::AfterUnderscore
                                 ? "IP_192.168.0.9"
                                 : "192.168.0.9:9100";
    transport.initialise();
}

}  // namespace testing_support
}  // namespace panset
