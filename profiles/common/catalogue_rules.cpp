/*
 * Holds the per-name rule tables of each catalogue family and applies them to an item list that is
 * already laid out. applyItemRules matches each item against every given table in turn and keeps
 * the last matching rule whole. It copies that rule's conditions, roles and file refusal onto the
 * item and computes the item's wire position from its group and value index. A second pass then
 * moves each `sentBefore` line just ahead of the named item of its group. The order in which the
 * caller passes the tables therefore decides which family overrides which.
 */
#include "profiles/common/catalogue_rules.h"

#include <string>

namespace panset::rules {

namespace {

constexpr auto kDpl24cPlus = static_cast<std::uint8_t>(Emulation::Dpl24cPlus);
constexpr auto kXl24e = static_cast<std::uint8_t>(Emulation::Xl24e);
constexpr auto kEscP2 = static_cast<std::uint8_t>(Emulation::EscP2);

// The model codes the rules name.
constexpr int kTr2850 = 17;
constexpr int kTr2950 = 19;
constexpr int kTr5x00Model = 16;

// Spelled at full option width with trailing blanks, as option list entries are.
constexpr const char* kAuto = "AUTO   ";
constexpr const char* kEdge = "EDGE   ";
constexpr const char* kEnable = "ENABLE ";
constexpr const char* kDisable = "DISABLE";

// An item the page shows disabled and the stream never sends: the printer's
// value is only shown.
constexpr ItemRules shownOnly(const char* name) {
    // sent=false gives the item wire position -1 in applyItemRules, and the second pass then
    // leaves it alone.
    return {.name = name, .enabledWhen = never(), .sent = false};
}

// A menu list whose scroll bar stays shown.
constexpr ItemRules keepsScrollBar(const char* name) {
    return {.name = name, .pageRole = PageRole::KeepsScrollBar};
}

// A later table's rule for the same name and page replaces a rule here entirely, with no merging
// of fields. A family table that overrides an item must therefore restate every field it still
// needs, as kPanset does for the scroll-bar role of PAGE LG.
constexpr ItemRules kCommon[] = {
    keepsScrollBar("FONT"),
    keepsScrollBar("PAGE LG"),
    keepsScrollBar("LFT-END"),
    keepsScrollBar("LANGUGE"),
    {.name = "PG LX10", .enabledWhen = pageLengthShowsLine(), .pageRole = PageRole::KeepsScrollBar},
    {.name = "PG LX1", .enabledWhen = pageLengthShowsLine(), .pageRole = PageRole::KeepsScrollBar},
    {.name = "AGM", .enabledWhen = emulationIs(kXl24e), .sentWhen = emulationIs(kXl24e)},
    {.name = "DC3-CDE",
     .enabledWhen = emulationIs(kDpl24cPlus),
     .sentWhen = emulationIs(kDpl24cPlus)},
    {.name = "LF-CODE", .enabledWhen = emulationIsNot(kEscP2), .sentWhen = emulationIsNot(kEscP2)},
    // The serial interface items.
    shownOnly("INTRFCE"),
    shownOnly("FORMAT"),
    shownOnly("BAUD-RT"),
    shownOnly("PROTOCL"),
    shownOnly("DSR"),
    shownOnly("DUPLEX"),
    shownOnly("CTS"),
    shownOnly("CD"),
    {.name = "TEAR-EN",
     .enabledWhen = configShows("TEAROFF", kAuto),
     .sentWhen = configShows("TEAROFF", kAuto)},
    {.name = "LOADTIM",
     .enabledWhen = configShows("CUTLOAD", kAuto),
     .sentWhen = configShows("CUTLOAD", kAuto)},
    {.name = "STATUS", .enabledWhen = never()},
    {.name = "CUT-LFT", .page = PageId::Adjust, .pageRole = PageRole::EndsScrollBarRun},
    {.name = "AMOUNT", .page = PageId::Adjust, .pageRole = PageRole::OwnGroupBox},
    {.name = "TEAROFF", .page = PageId::Config, .pageRole = PageRole::StoredOnChange},
    {.name = "CUTLOAD", .page = PageId::Config, .pageRole = PageRole::StoredOnChange},
};

// An ADJUST item enabled and sent only for a CONFIG value.
constexpr ItemRules whenConfig(const char* name, Condition condition) {
    return {.name = name, .enabledWhen = condition, .sentWhen = condition};
}

constexpr ItemRules kAce[] = {
    {.name = "15CPI", .enabledWhen = emulationIs(kEscP2), .sentWhen = emulationIs(kEscP2)},
    // MENU2 under ESC/P2 leaves an empty line before INT-MEC.
    {.name = "INT-MEC", .page = PageId::Menu2, .emptyLineBefore = emulationIs(kEscP2)},
    // STANDBY's control number is the HARDWARE page's highest.
    {.name = "STANDBY", .emptyLineBefore = always(), .pageRole = PageRole::PlacedLast},
    whenConfig("FCNTBTM", configShows("FCNT-PE", kEdge)),
    whenConfig("RCNTBTM", configShows("RCNT-PE", kEdge)),
    whenConfig("FCNTLOR", configShows("FCNT-SF", kEnable)),
    whenConfig("FCNTLFN", configShows("FCNT-SF", kEnable)),
    whenConfig("RCNTLOR", configShows("RCNT-SF", kEnable)),
    whenConfig("RCNTLFN", configShows("RCNT-SF", kEnable)),
    whenConfig("CUTLOR", configShows("CUT-SF", kEnable)),
    whenConfig("CUTLFN", configShows("CUT-SF", kEnable)),
    whenConfig("FCNTCUT", configShowsNot("FCNTARE", kDisable)),
    whenConfig("RCNTCUT", configShowsNot("RCNTARE", kDisable)),
    whenConfig("CUT-CUT", configShowsNot("CUT-ARE", kDisable)),
    // A line of its own after the CONFIG group.
    {.name = "AUTO-PR",
     .enabledWhen = firmwareAtLeast(4),
     .onlyDisables = true,
     .sentWhen = firmwareAtLeast(4),
     .linePlace = LinePlace::OwnLineAfterGroup},
};

// Both entries match MENU2's ZEROFNT, because the first has no page. Since the later match wins,
// MENU2 takes the second entry with its sentBefore, while MENU1 keeps the first.
constexpr ItemRules kOlder[] = {
    {.name = "ZEROFNT", .enabledWhen = emulationIsNot(kEscP2), .sentWhen = emulationIsNot(kEscP2)},
    // MENU2 stores DC3-CDE before ZEROFNT but sends them as MENU1 does.
    {.name = "ZEROFNT",
     .page = PageId::Menu2,
     .enabledWhen = emulationIsNot(kEscP2),
     .sentWhen = emulationIsNot(kEscP2),
     .sentBefore = "DC3-CDE"},
};

// The ADJUST items that the TR2850+ below firmware 03C takes only up to
// their "GRAPHIC" entry: a setting file holding that entry is refused.
constexpr FileRefusal graphicRefused(std::uint8_t graphic) {
    // The second printer slot is never(), so only the TR2850+ check can refuse. The byte argument
    // differs by item: 9 for CNT-ADJ and 7 for the others.
    return {.printers = {modelBelowFirmware(kTr2850, 2), never()}, .values = valueIs(graphic)};
}

// When passed after commonRules and olderRules, these entries replace theirs for PAGE LG, PG LX10,
// PG LX1 and STATUS.
constexpr ItemRules kPanset[] = {
    // A page length in lines is refused in a file for the TR2950+ of the
    // first firmware and the TR2850+ below 04D.
    {.name = "PAGE LG",
     .pageRole = PageRole::KeepsScrollBar,
     .fileRefusal = {.printers = {modelBelowFirmware(kTr2950, 1), modelBelowFirmware(kTr2850, 3)},
                     .values = pageLengthAtLine()}},
    {.name = "PG LX10",
     .enabledWhen = pageLengthShowsLine(),
     .sentWhen = pageLengthHoldsLine(),
     .pageRole = PageRole::KeepsScrollBar},
    {.name = "PG LX1",
     .enabledWhen = pageLengthShowsLine(),
     .sentWhen = pageLengthHoldsLine(),
     .pageRole = PageRole::KeepsScrollBar},
    {.name = "WIDTH", .sentWhen = modelCodeIs(kTr2950)},
    shownOnly("CSFTYPE"),
    {.name = "CUT-ADJ", .page = PageId::Adjust, .fileRefusal = graphicRefused(7)},
    {.name = "CSF-ADJ",
     .page = PageId::Adjust,
     .sentWhen = modelWithFirmwareAtLeast({kTr2950, 0}, 1),
     .fileRefusal = graphicRefused(7)},
    {.name = "CNT-ADJ", .page = PageId::Adjust, .fileRefusal = graphicRefused(9)},
    {.name = "CNTADJL", .page = PageId::Adjust, .fileRefusal = graphicRefused(7)},
    shownOnly("STATUS"),
    {.name = "BANDCTL",
     .enabledWhen = notModelBelowFirmware({kTr2850, 0}, 2),
     .sentWhen = notModelBelowFirmware({kTr2850, 0}, 2)},
    {.name = "TOF-CTL",
     .enabledWhen = notModelBelowFirmware({kTr2850, 0}, 2),
     .sentWhen = notModelBelowFirmware({kTr2850, 0}, 2)},
    {.name = "AUTO-PR",
     .enabledWhen = notModelBelowFirmware({kTr2850, kTr2950}, 7),
     .onlyDisables = true,
     .sentWhen = modelWithFirmwareAtLeast({kTr2850, kTr2950}, 7)},
};

// LQ-MODE's sentBefore moves its line to just ahead of DQ-MODE's in the same group. Where no
// DQ-MODE shares its group, its position stays as computed.
constexpr ItemRules kTr5x00Items[] = {
    {.name = "WIDTH", .sentWhen = modelCodeIs(kTr5x00Model)},
    {.name = "SETLORG", .enabledWhen = never()},
    {.name = "SETLFIN", .enabledWhen = never()},
    {.name = "SETSLNT", .enabledWhen = never()},
    {.name = "SET-FRE", .enabledWhen = never()},
    // After the menu group's end, and only under ESC/P2.
    {.name = "15CPI",
     .enabledWhen = emulationIs(kEscP2),
     .sentWhen = emulationIs(kEscP2),
     .linePlace = LinePlace::AfterGroupEnd},
    {.name = "LQ-MODE", .sentBefore = "DQ-MODE"},
};

// Wire positions: room for every item of a group, and between two items.
constexpr int kGroupSpan = 100000;
// A group's items get position group*100000 + valueIndex*10; group index 1 with valueIndex 7 gives
// 100070. The gap of 10 lets a sentBefore line sit at the target minus 5, e.g. 100065, strictly
// between the target and the item ten below it.
constexpr int kItemSpan = 10;

bool names(const ItemRules& rule, const SettingItem& item) {
    // An entry without a page matches the name on every page; one with a page matches only on that
    // page.
    return item.name == rule.name && (!rule.page || *rule.page == item.page);
}

}  // namespace

std::span<const ItemRules> commonRules() { return kCommon; }
std::span<const ItemRules> aceRules() { return kAce; }
std::span<const ItemRules> olderRules() { return kOlder; }
std::span<const ItemRules> pansetRules() { return kPanset; }
std::span<const ItemRules> tr5x00Rules() { return kTr5x00Items; }

void applyItemRules(std::vector<SettingItem>& items,
                    std::initializer_list<std::span<const ItemRules>> tables) {
    // Kept apart so the second pass runs only once every item has its own position, since the
    // target may come later in the list.
    std::vector<const char*> sentBefore(items.size(), nullptr);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SettingItem& item = items[i];
        const ItemRules* found = nullptr;
        for (std::span<const ItemRules> table : tables) {
            for (const ItemRules& rule : table) {
                // No break, so the last match over all tables wins; callers list tables from
                // general to specific.
                if (names(rule, item)) found = &rule;
            }
        }
        // An item no table names takes the ItemRules defaults: always() enable and send
        // conditions, in-group line, plain role and an empty refusal.
        const ItemRules rule = found != nullptr ? *found : ItemRules{.name = nullptr};
        item.enabledWhen = rule.enabledWhen;
        item.onlyDisables = rule.onlyDisables;
        item.sentWhen = rule.sentWhen;
        item.emptyLineBefore = rule.emptyLineBefore;
        item.linePlace = rule.linePlace;
        item.pageRole = rule.pageRole;
        item.fileRefusal = rule.fileRefusal;
        item.wirePosition =
            rule.sent ? static_cast<int>(item.group) * kGroupSpan + item.valueIndex * kItemSpan
                      : -1;
        sentBefore[i] = rule.sentBefore;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Items without a sentBefore, and unsent items, keep their position.
        if (sentBefore[i] == nullptr || items[i].wirePosition < 0) continue;
        for (const SettingItem& other : items) {
            if (other.group == items[i].group && other.name == sentBefore[i]) {
                // Half an item span below the target, so the line sorts just before it. If several
                // items of the group share that name, the last one found decides.
                items[i].wirePosition = other.wirePosition - kItemSpan / 2;
            }
        }
    }
}

}  // namespace panset::rules
