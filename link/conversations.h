// The read and write conversations, written once against three seams: the
// link to the printer (mailbox or LAN), the clock, and the user interface
// (busy notice, messages, cursor, pages). The Win32 binding passes the real
// ones; the tests pass the printer simulator and recording fakes.
#pragma once

#include <cstdint>
#include <string>

#include "link/mailbox.h"
#include "link/panel_language.h"
#include "printers/printer_target.h"
#include "shell/program_state.h"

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

class ConversationUi {
  public:
    virtual ~ConversationUi() = default;
    virtual void showBusyNotice(const std::string& text) = 0;
    virtual void destroyBusyNotice() = 0;
    virtual void setBusyCursor(bool wait) = 0;
    virtual void showMessage(const std::string& text, int icon, int itemErrorCode) = 0;
    virtual void refreshPage() = 0;
    virtual void collectPage() = 0;
    virtual void printFinished() = 0;
    virtual void trace(const Bytes& reply) = 0;
};

constexpr int kIconErrorMessage = 187;
constexpr int kIconInformationMessage = 188;
constexpr int kIconWarningMessage = 189;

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

// Request codes 7, 1, 3: 1 done, 0 failure, -1 another model (code 7).
int readSettings(int requestCode, ConversationContext& context);

// Request codes 1 (transfer), 2 (defaulting / factory initialising), 8
// (list printing): 1 when every block was sent, 0 otherwise.
int writeSettings(int requestCode, ConversationContext& context);

}  // namespace panset
