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
        c.ui.showMessage(failure, kIconErrorMessage, 0);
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

int readSettings(int requestCode, ConversationContext& c) {
    if (requestCode != 1 && requestCode != 3 && requestCode != 7) return 0;
    const ModelProfile& profile = *c.state.profile;
    const bool exitInQuery = queriesEndWithExit(profile);

    c.ui.showBusyNotice(kReadingNotice);
    c.ui.setBusyCursor(true);
    Bytes reply;

    const ConnectionKind kind = connectionKindOf(c.state.printer.portState);
    bool ended = false;
    PrinterLink* link = openLink(c, kind, ended);
    if (ended) return 0;

    if (link != nullptr) {
        auto close = [&]() {
            c.ui.destroyBusyNotice();
            c.ui.setBusyCursor(false);
            link->end();
        };
        pauseAfterLostExchange(c);
        if (!link->send(kStartToken)) {
            close();
            return 0;
        }
        if (!link->send(queryBlock(profile, requestCode))) {
            c.state.lastExchangeFailed = true;
            close();
            return 0;
        }
        c.clock.sleep(2000);
        const bool received = link->receive(reply);
        c.ui.trace(reply);
        if (!received) {
            c.ui.destroyBusyNotice();
            if (!exitInQuery) link->send(kExitToken);
            link->end();
            c.ui.showMessage(kReadFailure, kIconWarningMessage, 0);
            c.ui.setBusyCursor(false);
            return 0;
        }
    }

    const SettingCatalogue& catalogue = *profile.catalogue;
    if (c.state.readValues.size() != static_cast<std::size_t>(catalogue.itemCount())) {
        c.state.readValues = catalogue.defaults();
    }
    DecodeTarget target{c.state.readValues, c.state.reportedModelCode, c.state.firmwareLevel,
                        c.panel};
    const DecodeResult decoded = decodeAnswer(
        reply, requestCode, profile, c.state.printer.modelCode, target,
        [&](const SettingItem& item) {
            c.ui.showMessage(itemErrorText(item), kIconInformationMessage, item.itemErrorCode);
        });

    if (decoded.otherModel) {
        c.ui.destroyBusyNotice();
        if (link != nullptr) link->end();
        c.ui.setBusyCursor(false);
        return -1;
    }

    if (!decoded.nvramSeen) {
        if (link != nullptr) {
            if (!exitInQuery) link->send(kExitToken);
            link->end();
            if (kind == ConnectionKind::Lan && !exitInQuery) c.clock.sleep(1200);
        }
        c.ui.destroyBusyNotice();
        c.ui.showMessage(kReadFailure, kIconWarningMessage, 0);
        c.ui.setBusyCursor(false);
        return 0;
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
        c.ui.showMessage(kReadFailure, kIconWarningMessage, 0);
        return 0;
    }
    c.state.lastExchangeFailed = false;
    return 1;
}

int writeSettings(int requestCode, ConversationContext& c) {
    const char* notice = nullptr;
    switch (requestCode) {
        case 1:
            notice = kTransferNotice;
            break;
        case 2:
            notice = kDefaultNotice;
            break;
        case 8:
            notice = kListNotice;
            break;
        default:
            return 0;
    }
    const ModelProfile& profile = *c.state.profile;
    const SettingCatalogue& catalogue = *profile.catalogue;

    c.ui.showBusyNotice(notice);
    c.ui.setBusyCursor(true);

    std::string stream;
    if (requestCode == 1) {
        c.ui.collectPage();
        stream = transferStream(profile, c.state.settingValues,
                                {c.panel, c.state.firmwareLevel, c.state.printer.modelCode});
    } else if (requestCode == 2) {
        c.state.settingValues = catalogue.defaults();
    }

    const ConnectionKind kind = connectionKindOf(c.state.printer.portState);
    bool ended = false;
    PrinterLink* link = openLink(c, kind, ended);
    if (ended) return 0;
    if (link == nullptr) {
        c.ui.setBusyCursor(false);
        c.ui.destroyBusyNotice();
        return 0;
    }

    pauseAfterLostExchange(c);
    if (!link->send(kStartToken)) {
        c.ui.setBusyCursor(false);
        c.ui.destroyBusyNotice();
        link->end();
        return 0;
    }

    bool commandSent = false;
    if (requestCode == 1) {
        commandSent = link->send(stream);
    } else if (requestCode == 2) {
        c.ui.refreshPage();
        const bool initial = c.state.factoryInitRequested && profile.traits.sendsInitialForFactory;
        commandSent = link->send(initial ? kInitialToken : kDefaultToken);
    } else {
        commandSent = link->send(kListBlock);
    }

    if (!commandSent) {
        if (requestCode == 8) {
            c.state.lastExchangeFailed = true;
        } else if (!link->send(kSaveBlock)) {
            c.state.lastExchangeFailed = true;
        }
        c.ui.setBusyCursor(false);
        c.ui.destroyBusyNotice();
        link->end();
        return 0;
    }

    bool result = true;
    if (requestCode != 8) {
        result = link->send(kSaveBlock);
        if (!result) c.state.lastExchangeFailed = true;
    }
    link->end();

    if (!result) {
        c.ui.setBusyCursor(false);
        c.ui.destroyBusyNotice();
        return 0;
    }
    c.clock.sleep(requestCode == 2 ? 5000 : 2000);
    c.ui.destroyBusyNotice();
    if (requestCode == 8) {
        c.ui.printFinished();
        c.clock.sleep(1);
    }
    c.ui.setBusyCursor(false);
    return 1;
}

}  // namespace panset
