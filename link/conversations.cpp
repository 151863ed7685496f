#include "link/conversations.h"

#include "link/transfer_stream.h"

namespace panset {

const char* const kReadingNotice = "Setting data is read from the printer";
const char* const kTransferNotice = "The contents of a setting are written in the printer";
const char* const kDefaultNotice =
    "It has returned to the initial value at the time of factory default";
const char* const kListNotice = "The setting list is printed";
const char* const kReadFailure = "Failure in reading settings from printer";

ConnectionKind connectionKindOf(PortState state) {
    switch (state) {
        case PortState::Ready:
            return ConnectionKind::Local;
        case PortState::NetworkPort:
            return ConnectionKind::Lan;
        default:
            return ConnectionKind::Neither;
    }
}

namespace {

// The printer needs this long after a lost conversation before it takes a
// StartToken again.
constexpr int kAfterLostExchangeMs = 5000;
// The printer answers a query within this time; the answer is read after it.
constexpr int kAnswerWaitMs = 2000;
// After the closing EXIT the printer returns to its own panel before the
// page shows the values or the next conversation starts.
constexpr int kAfterExitMs = 1200;
// The printer takes this long to store a transfer or print its list, and to
// store its defaults, before the busy notice goes.
constexpr int kAfterWriteMs = 2000;
constexpr int kAfterDefaultingMs = 5000;
// A breath after the list printing's notice closes.
constexpr int kAfterPrintFinishedMs = 1;

// The busy notice of one conversation: shown when made, taken down when the
// conversation ends, or earlier where a message or the page must show
// without it.
class BusyNotice {
  public:
    BusyNotice(FrontEnd& ui, const char* text) : ui_(ui) { ui_.showBusyNotice(text); }
    ~BusyNotice() { remove(); }
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

    void remove() {
        if (!shown_) return;
        shown_ = false;
        ui_.destroyBusyNotice();
    }

  private:
    FrontEnd& ui_;
    bool shown_ = true;
};

// The wait cursor of one conversation, the arrow again when it ends.
class WaitCursor {
  public:
    explicit WaitCursor(FrontEnd& ui) : ui_(ui) { ui_.setBusyCursor(true); }
    ~WaitCursor() { restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void restore() {
        if (!waiting_) return;
        waiting_ = false;
        ui_.setBusyCursor(false);
    }

  private:
    FrontEnd& ui_;
    bool waiting_ = true;
};

// The link of one conversation once it is started, ended when the
// conversation ends or where the printer must be let go before the end.
class OpenLink {
  public:
    OpenLink() = default;
    ~OpenLink() { close(); }
    OpenLink(const OpenLink&) = delete;
    OpenLink& operator=(const OpenLink&) = delete;

    void hold(PrinterLink& link) { link_ = &link; }
    bool isOpen() const { return link_ != nullptr; }
    PrinterLink* operator->() const { return link_; }

    void close() {
        if (link_ == nullptr) return;
        PrinterLink* link = link_;
        link_ = nullptr;
        link->end();
    }

  private:
    PrinterLink* link_ = nullptr;
};

enum class Opening {
    Opened,  // the link is started
    NoLink,  // the port is neither local nor LAN: nothing is exchanged
    Ended,   // no mailbox, or the link could not start (its message was shown)
};

// The common opening of every conversation: the mailbox, then the link by
// ConnectionKind. A link that cannot start has its message shown without
// the busy notice.
Opening openLink(ConversationContext& c, ConnectionKind kind, OpenLink& open, BusyNotice& notice) {
    if (!c.links.openMailbox()) return Opening::Ended;
    if (kind == ConnectionKind::Neither) return Opening::NoLink;
    PrinterLink& link = c.links.link(kind);
    std::string failure;
    if (!link.start(failure)) {
        notice.remove();
        c.ui.showMessage(failure, IDI_PRINTER_ERROR);
        return Opening::Ended;
    }
    open.hold(link);
    return Opening::Opened;
}

void pauseAfterLostExchange(ConversationContext& c) {
    if (c.state.lastExchangeFailed) {
        c.state.lastExchangeFailed = false;
        c.clock.sleep(kAfterLostExchangeMs);
    }
}

bool isRead(ReadRequest request) {
    switch (request) {
        case ReadRequest::Reading:
        case ReadRequest::AfterDefaulting:
        case ReadRequest::StartUp:
            return true;
    }
    return false;
}

// How the three writes differ.
struct WriteForm {
    WriteRequest request;
    const char* notice;
    bool closesWithSave;  // the printer stores the new values: "SAVE   \rEXIT   \r" follows
    int pauseAfterMs;
    bool showsPrintFinished;
};

const WriteForm kWriteForms[] = {
    {WriteRequest::Transferring, kTransferNotice, true, kAfterWriteMs, false},
    {WriteRequest::Defaulting, kDefaultNotice, true, kAfterDefaultingMs, false},
    {WriteRequest::ListPrinting, kListNotice, false, kAfterWriteMs, true},
};

const WriteForm* writeFormOf(WriteRequest request) {
    for (const WriteForm& form : kWriteForms) {
        if (form.request == request) return &form;
    }
    return nullptr;
}

}  // namespace

ReadResult readSettings(ReadRequest request, ConversationContext& c) {
    if (!isRead(request)) return ReadResult::Failed;
    const ModelProfile& profile = *c.state.profile;
    const bool exitInQuery = queriesEndWithExit(profile);
    const ConnectionKind kind = connectionKindOf(c.state.printer.portState);

    OpenLink link;
    BusyNotice notice(c.ui, kReadingNotice);
    WaitCursor cursor(c.ui);
    Bytes reply;

    const Opening opening = openLink(c, kind, link, notice);
    if (opening == Opening::Ended) return ReadResult::Failed;

    if (link.isOpen()) {
        pauseAfterLostExchange(c);
        if (!link->send(kStartToken)) {
            notice.remove();
            return ReadResult::Failed;
        }
        if (!link->send(queryBlock(profile, request))) {
            c.state.lastExchangeFailed = true;
            notice.remove();
            return ReadResult::Failed;
        }
        c.clock.sleep(kAnswerWaitMs);
        const bool received = link->receive(reply);
        c.ui.trace(reply);
        if (!received) {
            notice.remove();
            if (!exitInQuery) link->send(kExitToken);
            link.close();
            c.ui.showMessage(kReadFailure, IDI_PRINTER_WARNING);
            return ReadResult::Failed;
        }
    }

    const SettingCatalogue& catalogue = *profile.catalogue;
    if (c.state.readValues.size() != static_cast<std::size_t>(catalogue.itemCount())) {
        c.state.readValues = catalogue.defaults();
    }
    DecodeTarget target{c.state.readValues, c.state.reportedModelCode, c.state.firmwareLevel,
                        c.panel};
    const DecodeResult decoded = decodeAnswer(
        reply, request, profile, c.state.printer.modelCode, target, [&](const SettingItem& item) {
            c.ui.showMessage(itemErrorText(catalogue, item), IDI_PRINTER_INFORMATION);
        });

    if (decoded.otherModel) {
        notice.remove();
        link.close();
        return ReadResult::OtherModel;
    }

    if (!decoded.nvramSeen) {
        if (link.isOpen()) {
            if (!exitInQuery) link->send(kExitToken);
            link.close();
            if (kind == ConnectionKind::Lan && !exitInQuery) c.clock.sleep(kAfterExitMs);
        }
        notice.remove();
        c.ui.showMessage(kReadFailure, IDI_PRINTER_WARNING);
        return ReadResult::Failed;
    }

    c.state.settingValues = c.state.readValues;

    // A link is always there when the marker was seen: without one the
    // answer is empty.
    const bool exitSent = exitInQuery || link->send(kExitToken);
    link.close();
    c.clock.sleep(kAfterExitMs);
    notice.remove();
    c.ui.refreshPage();
    cursor.restore();
    if (!exitSent) {
        c.state.lastExchangeFailed = true;
        c.ui.showMessage(kReadFailure, IDI_PRINTER_WARNING);
        return ReadResult::Failed;
    }
    c.state.lastExchangeFailed = false;
    return ReadResult::Done;
}

bool writeSettings(WriteRequest request, ConversationContext& c) {
    const WriteForm* form = writeFormOf(request);
    if (form == nullptr) return false;
    const ModelProfile& profile = *c.state.profile;

    OpenLink link;
    BusyNotice notice(c.ui, form->notice);
    WaitCursor cursor(c.ui);

    // What the printer is sent after the StartToken. The transfer takes the
    // page's selections and the defaulting puts the defaults in place before
    // the printer is reached, whatever happens then.
    std::string command;
    switch (request) {
        case WriteRequest::Transferring:
            c.ui.collectPage();
            command = transferStream(profile, c.state.settingValues,
                                     {c.panel, c.state.firmwareLevel, c.state.printer.modelCode});
            break;
        case WriteRequest::Defaulting: {
            c.state.settingValues = profile.catalogue->defaults();
            const bool initial =
                c.state.factoryInitRequested && profile.traits.sendsInitialForFactory;
            command = initial ? kInitialToken : kDefaultToken;
            break;
        }
        case WriteRequest::ListPrinting:
            command = kListBlock;
            break;
    }

    const ConnectionKind kind = connectionKindOf(c.state.printer.portState);
    if (openLink(c, kind, link, notice) != Opening::Opened) return false;

    pauseAfterLostExchange(c);
    if (!link->send(kStartToken)) return false;
    if (request == WriteRequest::Defaulting) c.ui.refreshPage();

    if (!link->send(command)) {
        // A lost command still closes with the save block where there is
        // one; the next conversation waits when that is lost too.
        if (!form->closesWithSave || !link->send(kSaveBlock)) c.state.lastExchangeFailed = true;
        return false;
    }
    if (form->closesWithSave && !link->send(kSaveBlock)) {
        c.state.lastExchangeFailed = true;
        link.close();
        return false;
    }
    link.close();

    c.clock.sleep(form->pauseAfterMs);
    notice.remove();
    if (form->showsPrintFinished) {
        c.ui.printFinished();
        c.clock.sleep(kAfterPrintFinishedMs);
    }
    return true;
}

}  // namespace panset
