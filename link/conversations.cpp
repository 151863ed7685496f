#include "link/conversations.h"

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

// The common opening of every conversation: the link by ConnectionKind.
// Returns nullptr with the notice destroyed when the conversation ends here
// (`opened` false), or with `opened` true and no link for a kind that is
// neither local nor LAN.
PrinterLink* openLink(ConversationContext& c, ConnectionKind kind, bool& ended) {
    ended = false;
    if (!c.links.openMailbox()) {
        c.ui.setBusyCursor(false);
        c.ui.destroyBusyNotice();
        ended = true;
        return nullptr;
    }
    if (kind == ConnectionKind::Neither) return nullptr;
    PrinterLink& link = c.links.link(kind);
    std::string failure;
    if (!link.start(failure)) {
        c.ui.destroyBusyNotice();
        c.ui.showMessage(failure, IDI_PRINTER_ERROR, 0);
        c.ui.setBusyCursor(false);
        ended = true;
        return nullptr;
    }
    return &link;
}

void pauseAfterLostExchange(ConversationContext& c) {
    if (c.state.lastExchangeFailed) {
        c.state.lastExchangeFailed = false;
        c.clock.sleep(5000);
    }
}

}  // namespace

ReadResult readSettings(ReadRequest request, ConversationContext& c) {
    if (request != ReadRequest::Reading && request != ReadRequest::AfterDefaulting &&
        request != ReadRequest::StartUp) {
        return ReadResult::Failed;
    }
    const ModelProfile& profile = *c.state.profile;
    const bool exitInQuery = queriesEndWithExit(profile);

    c.ui.showBusyNotice(kReadingNotice);
    c.ui.setBusyCursor(true);
    Bytes reply;

    const ConnectionKind kind = connectionKindOf(c.state.printer.portState);
    bool ended = false;
    PrinterLink* link = openLink(c, kind, ended);
    if (ended) return ReadResult::Failed;

    if (link != nullptr) {
        auto close = [&]() {
            c.ui.destroyBusyNotice();
            c.ui.setBusyCursor(false);
            link->end();
        };
        pauseAfterLostExchange(c);
        if (!link->send(kStartToken)) {
            close();
            return ReadResult::Failed;
        }
        if (!link->send(queryBlock(profile, request))) {
            c.state.lastExchangeFailed = true;
            close();
            return ReadResult::Failed;
        }
        c.clock.sleep(2000);
        const bool received = link->receive(reply);
        c.ui.trace(reply);
        if (!received) {
            c.ui.destroyBusyNotice();
            if (!exitInQuery) link->send(kExitToken);
            link->end();
            c.ui.showMessage(kReadFailure, IDI_PRINTER_WARNING, 0);
            c.ui.setBusyCursor(false);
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
            c.ui.showMessage(itemErrorText(item), IDI_PRINTER_INFORMATION, item.itemErrorCode);
        });

    if (decoded.otherModel) {
        c.ui.destroyBusyNotice();
        if (link != nullptr) link->end();
        c.ui.setBusyCursor(false);
        return ReadResult::OtherModel;
    }

    if (!decoded.nvramSeen) {
        if (link != nullptr) {
            if (!exitInQuery) link->send(kExitToken);
            link->end();
            if (kind == ConnectionKind::Lan && !exitInQuery) c.clock.sleep(1200);
        }
        c.ui.destroyBusyNotice();
        c.ui.showMessage(kReadFailure, IDI_PRINTER_WARNING, 0);
        c.ui.setBusyCursor(false);
        return ReadResult::Failed;
    }

    c.state.settingValues = c.state.readValues;

    // A link is always there when the marker was seen: without one the
    // answer is empty.
    const bool exitSent = exitInQuery || link->send(kExitToken);
    link->end();
    c.clock.sleep(1200);
    c.ui.destroyBusyNotice();
    c.ui.refreshPage();
    c.ui.setBusyCursor(false);
    if (!exitSent) {
        c.state.lastExchangeFailed = true;
        c.ui.showMessage(kReadFailure, IDI_PRINTER_WARNING, 0);
        return ReadResult::Failed;
    }
    c.state.lastExchangeFailed = false;
    return ReadResult::Done;
}

bool writeSettings(WriteRequest request, ConversationContext& c) {
    const char* notice = nullptr;
    switch (request) {
        case WriteRequest::Transferring:
            notice = kTransferNotice;
            break;
        case WriteRequest::Defaulting:
            notice = kDefaultNotice;
            break;
        case WriteRequest::ListPrinting:
            notice = kListNotice;
            break;
        default:
            return false;
    }
    const ModelProfile& profile = *c.state.profile;
    const SettingCatalogue& catalogue = *profile.catalogue;

    c.ui.showBusyNotice(notice);
    c.ui.setBusyCursor(true);

    std::string stream;
    if (request == WriteRequest::Transferring) {
        c.ui.collectPage();
        stream = transferStream(profile, c.state.settingValues,
                                {c.panel, c.state.firmwareLevel, c.state.printer.modelCode});
    } else if (request == WriteRequest::Defaulting) {
        c.state.settingValues = catalogue.defaults();
    }

    const ConnectionKind kind = connectionKindOf(c.state.printer.portState);
    bool ended = false;
    PrinterLink* link = openLink(c, kind, ended);
    if (ended) return false;
    if (link == nullptr) {
        c.ui.setBusyCursor(false);
        c.ui.destroyBusyNotice();
        return false;
    }

    pauseAfterLostExchange(c);
    if (!link->send(kStartToken)) {
        c.ui.setBusyCursor(false);
        c.ui.destroyBusyNotice();
        link->end();
        return false;
    }

    bool commandSent = false;
    if (request == WriteRequest::Transferring) {
        commandSent = link->send(stream);
    } else if (request == WriteRequest::Defaulting) {
        c.ui.refreshPage();
        const bool initial = c.state.factoryInitRequested && profile.traits.sendsInitialForFactory;
        commandSent = link->send(initial ? kInitialToken : kDefaultToken);
    } else {
        commandSent = link->send(kListBlock);
    }

    if (!commandSent) {
        if (request == WriteRequest::ListPrinting) {
            c.state.lastExchangeFailed = true;
        } else if (!link->send(kSaveBlock)) {
            c.state.lastExchangeFailed = true;
        }
        c.ui.setBusyCursor(false);
        c.ui.destroyBusyNotice();
        link->end();
        return false;
    }

    bool result = true;
    if (request != WriteRequest::ListPrinting) {
        result = link->send(kSaveBlock);
        if (!result) c.state.lastExchangeFailed = true;
    }
    link->end();

    if (!result) {
        c.ui.setBusyCursor(false);
        c.ui.destroyBusyNotice();
        return false;
    }
    c.clock.sleep(request == WriteRequest::Defaulting ? 5000 : 2000);
    c.ui.destroyBusyNotice();
    if (request == WriteRequest::ListPrinting) {
        c.ui.printFinished();
        c.clock.sleep(1);
    }
    c.ui.setBusyCursor(false);
    return true;
}

}  // namespace panset
