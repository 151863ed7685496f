// The read and write conversations, written once against three seams: the
// link to the printer (mailbox or LAN), the clock, and the user interface
// (busy notice, messages, cursor, pages). The Win32 binding passes the real
// ones; the tests pass the printer simulator and recording fakes.
#pragma once

#include <cstdint>
#include <string>

#include "link/mailbox.h"
#include "link/panel_language.h"
#include "session/front_end.h"
#include "session/printer_target.h"
#include "session/program_state.h"

namespace panset {

enum class ConnectionKind { Local, Lan, Neither };
ConnectionKind connectionKindOf(PortState state);

// One conversation's link to the printer.
class PrinterLink {
  public:
    virtual ~PrinterLink() = default;
    // Local: starts the mailbox conversation (always true). LAN: loads the
    // library and opens the printer's port; on failure `failureText` holds
    // the message to show.
    virtual bool start(std::string& failureText) = 0;
    virtual bool send(const std::string& bytes) = 0;
    // `reply` holds what arrived, at most 4096 bytes, also on failure.
    virtual bool receive(Bytes& reply) = 0;
    virtual void end() = 0;
};

class LinkProvider {
  public:
    virtual ~LinkProvider() = default;
    // Opens the mailbox mapping (kept for the run); false when it cannot be made.
    virtual bool openMailbox() = 0;
    virtual PrinterLink& link(ConnectionKind kind) = 0;  // Local or Lan
};

// The front end of a conversation, and the trace log of the printer's answers.
class ConversationUi : public FrontEnd {
  public:
    virtual void trace(const Bytes& reply) = 0;
};

extern const char* const kReadingNotice;  // "Setting data is read from the printer"
extern const char* const kTransferNotice;
extern const char* const kDefaultNotice;
extern const char* const kListNotice;
extern const char* const kReadFailure;  // "Failure in reading settings from printer"

// Everything a conversation reads and changes.
struct ConversationContext {
    ProgramState& state;
    PanelType& panel;
    LinkProvider& links;
    Clock& clock;
    ConversationUi& ui;
};

// The writes of a conversation, by the request code the conversation is
// started with. Defaulting sends INITIAL in place of DEFAULT while
// FactoryInitRequested is set, where the model knows it.
enum class WriteRequest : int { Transferring = 1, Defaulting = 2, ListPrinting = 8 };

enum class ReadResult : int { OtherModel = -1, Failed = 0, Done = 1 };

// A read: Done, Failed, or OtherModel when the start-up read finds another
// model connected.
ReadResult readSettings(ReadRequest request, ConversationContext& context);

// A write: true when every block was sent.
bool writeSettings(WriteRequest request, ConversationContext& context);

}  // namespace panset
