#include "settings/page_rules.h"

#include <algorithm>
#include <cstring>

namespace panset {

const char* const kEmulationNotice =
    "When EMULATION is changed, other items return to the default value.\nIf you would like to "
    "change the item of MENU fuction, change it from EMULATION.";

namespace {

// The four page families: the TR5100Ace/TR5300Ace pages, PANSET's, and the
// two older TR5x00 builds.
enum class Family { Ace, Panset, B1, A1 };

Family familyOf(const ModelProfile& profile) {
    if (profile.programStem == "PANSET") return Family::Panset;
    if (profile.programStem == "PANSETB1") return Family::B1;
    if (profile.programStem == "PANSETA1") return Family::A1;
    return Family::Ace;
}

struct Grid {
    int width, height, rowsPerColumn;
    int labelX[3];
    int listX[3];
};

Grid gridOf(Family family) {
    switch (family) {
        case Family::Panset:
            return {278, 168, 12, {1, 150, 0}, {50, 199, 0}};
        case Family::B1:
        case Family::A1:
            return {420, 178, 13, {3, 152, 301}, {52, 201, 350}};
        case Family::Ace:
            break;
    }
    return {420, 204, 15, {3, 152, 301}, {52, 201, 350}};
}

bool named(const SettingItem* item, const char* name) { return item->name == name; }

bool inList(const std::string& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

const SettingItem* findOnPage(const SettingCatalogue& catalogue, PageId page, const char* name) {
    for (const SettingItem& item : catalogue.items()) {
        if (item.page == page && item.name == name) return &item;
    }
    return nullptr;
}

// The option text an item's byte shows, or "" when it shows none.
std::string shownText(const PageContext& context, PageId page, const char* name,
                      const SettingValues& v) {
    const SettingItem* item = findOnPage(*context.profile->catalogue, page, name);
    if (item == nullptr) return "";
    const OptionText* text =
        context.profile->catalogue->optionText(item->valueIndex, v, context.panel);
    return text != nullptr ? *text : "";
}

ItemState when(bool enabled) { return enabled ? ItemState::Enabled : ItemState::Disabled; }

ItemState menuState(const PageContext& context, PageId page, const SettingItem* item,
                    const SettingValues& v, Family family) {
    const int emulateIndex = item->emulateIndex;
    const int e = emulateIndex >= 0 && static_cast<std::size_t>(emulateIndex) < v.size()
                      ? v[emulateIndex]
                      : -1;
    const int dpl = static_cast<int>(Emulation::Dpl24cPlus);
    const int xl = static_cast<int>(Emulation::Xl24e);
    const int escp2 = static_cast<int>(Emulation::EscP2);
    if (named(item, "PG LX10") || named(item, "PG LX1")) {
        return when(shownText(context, page, "PAGE LG", v) == "LINE   ");
    }
    if (named(item, "AGM")) return when(e == xl);
    if (named(item, "DC3-CDE")) return when(e == dpl);
    if (named(item, "LF-CODE")) return when(e != escp2);
    if (named(item, "15CPI")) return when(e == escp2);
    if (named(item, "ZEROFNT") && family != Family::Ace) return when(e != escp2);
    return ItemState::Enabled;
}

ItemState hardwareState(const SettingItem* item, Family family) {
    if (inList(item->name,
               {"INTRFCE", "FORMAT", "BAUD-RT", "PROTOCL", "DSR", "DUPLEX", "CTS", "CD"})) {
        return ItemState::Disabled;
    }
    if (family == Family::Panset && named(item, "CSFTYPE")) return ItemState::Disabled;
    return ItemState::Enabled;
}

ItemState adjustState(const PageContext& context, const SettingItem* item, const SettingValues& v,
                      Family family) {
    if (family == Family::B1 || family == Family::A1) {
        return when(!inList(item->name, {"SETLORG", "SETLFIN", "SETSLNT"}));
    }
    if (family != Family::Ace) return ItemState::Enabled;
    auto config = [&](const char* name) { return shownText(context, PageId::Config, name, v); };
    if (named(item, "FCNTBTM")) return when(config("FCNT-PE") == "EDGE   ");
    if (named(item, "RCNTBTM")) return when(config("RCNT-PE") == "EDGE   ");
    if (named(item, "FCNTLOR") || named(item, "FCNTLFN")) {
        return when(config("FCNT-SF") == "ENABLE ");
    }
    if (named(item, "RCNTLOR") || named(item, "RCNTLFN")) {
        return when(config("RCNT-SF") == "ENABLE ");
    }
    if (named(item, "CUTLOR") || named(item, "CUTLFN")) {
        return when(config("CUT-SF") == "ENABLE ");
    }
    if (named(item, "FCNTCUT")) return when(config("FCNTARE") != "DISABLE");
    if (named(item, "RCNTCUT")) return when(config("RCNTARE") != "DISABLE");
    if (named(item, "CUT-CUT")) return when(config("CUT-ARE") != "DISABLE");
    return ItemState::Enabled;
}

ItemState configState(const PageContext& context, const SettingItem* item, const SettingValues& v,
                      Family family) {
    auto config = [&](const char* name) { return shownText(context, PageId::Config, name, v); };
    if (named(item, "TEAR-EN")) return when(config("TEAROFF") == "AUTO   ");
    if (named(item, "LOADTIM")) return when(config("CUTLOAD") == "AUTO   ");
    if (named(item, "STATUS")) return ItemState::Disabled;
    const int level = context.firmwareLevel;
    const int model = context.modelCode;
    switch (family) {
        case Family::Ace:
            if (named(item, "AUTO-PR")) return level < 4 ? ItemState::Disabled : ItemState::Keep;
            break;
        case Family::Panset:
            if (named(item, "BANDCTL") || named(item, "TOF-CTL")) {
                return when(!(model == 17 && level < 2));
            }
            if (named(item, "AUTO-PR")) {
                return (model == 17 || model == 19) && level < 7 ? ItemState::Disabled
                                                                 : ItemState::Keep;
            }
            break;
        case Family::B1:
        case Family::A1:
            if (named(item, "SET-FRE")) return ItemState::Disabled;
            break;
    }
    return ItemState::Enabled;
}

}  // namespace

PageLayout pageLayout(const ModelProfile& profile, PageId page) {
    const Family family = familyOf(profile);
    const Grid grid = gridOf(family);
    PageLayout layout;
    layout.width = grid.width;
    layout.height = grid.height;

    const std::vector<const SettingItem*> items = profile.catalogue->pageItems(page);
    bool beforeCutLeft = page == PageId::Adjust;  // ADJUST lists up to CUT-LFT keep their bar
    int slot = 0;
    const SettingItem* amount = nullptr;
    for (const SettingItem* item : items) {
        const bool keepBar =
            (page == PageId::Menu1 || page == PageId::Menu2)
                ? inList(item->name, {"FONT", "PAGE LG", "PG LX10", "PG LX1", "LFT-END", "LANGUGE"})
                : beforeCutLeft;
        if (page == PageId::Adjust && named(item, "CUT-LFT")) beforeCutLeft = false;
        if (page == PageId::Adjust && named(item, "AMOUNT")) {
            amount = item;  // it sits in its own group box, after the grid
            continue;
        }
        const int column = slot / grid.rowsPerColumn;
        const int row = slot % grid.rowsPerColumn;
        ++slot;
        if (column > 2) break;  // never outside the page; the tables fit
        layout.items.push_back({item, grid.labelX[column], 7 + kRowPitch * row, grid.listX[column],
                                5 + kRowPitch * row, keepBar});
    }
    if (amount != nullptr) {
        layout.groups.push_back({"GAP-ADJ Function", 295, 7, 123, 32});
        layout.items.push_back(
            {amount, grid.labelX[2], 7 + kRowPitch, grid.listX[2], 5 + kRowPitch, false});
    }
    // The TR5100Ace/TR5300Ace templates hold STANDBY last on HARDWARE (its
    // control number is the page's highest).
    if (family == Family::Ace && page == PageId::Hardware) {
        std::stable_partition(layout.items.begin(), layout.items.end(),
                              [](const PlacedItem& p) { return p.item->name != "STANDBY"; });
    }
    return layout;
}

std::vector<ItemState> refreshStates(const PageContext& context, PageId page,
                                     const SettingValues& v) {
    const Family family = familyOf(*context.profile);
    std::vector<ItemState> states;
    for (const SettingItem* item : context.profile->catalogue->pageItems(page)) {
        switch (page) {
            case PageId::Menu1:
            case PageId::Menu2:
                states.push_back(menuState(context, page, item, v, family));
                break;
            case PageId::Hardware:
                states.push_back(hardwareState(item, family));
                break;
            case PageId::Adjust:
                states.push_back(adjustState(context, item, v, family));
                break;
            case PageId::Config:
                states.push_back(configState(context, item, v, family));
                break;
        }
    }
    return states;
}

void collectSelections(const std::vector<ListSelection>& selections, SettingValues& v) {
    for (const ListSelection& s : selections) {
        if (s.selection < 0 || s.selection > 255) continue;
        if (s.valueIndex < 0 || static_cast<std::size_t>(s.valueIndex) >= v.size()) continue;
        v[s.valueIndex] = static_cast<std::uint8_t>(s.selection);
    }
}

bool applyMenuChange(const SettingCatalogue& catalogue, PageId page,
                     const std::vector<ListSelection>& selections, SettingValues& v) {
    const SettingItem* emulate = nullptr;
    for (const SettingItem* item : catalogue.pageItems(page)) {
        if (item->emulateIndex == item->valueIndex) emulate = item;
    }
    int chosen = -1;
    if (emulate != nullptr) {
        for (const ListSelection& s : selections) {
            if (s.valueIndex == emulate->valueIndex) chosen = s.selection;
        }
    }
    if (emulate == nullptr || chosen < 0 || chosen >= kEmulationCount ||
        static_cast<std::size_t>(emulate->valueIndex) >= v.size() ||
        chosen == v[emulate->valueIndex]) {
        collectSelections(selections, v);
        return false;
    }
    v[emulate->valueIndex] = static_cast<std::uint8_t>(chosen);
    for (const auto& reset : catalogue.emulationReset(page, static_cast<Emulation>(chosen))) {
        if (static_cast<std::size_t>(reset.first) < v.size()) v[reset.first] = reset.second;
    }
    return true;
}

void applyConfigChange(const SettingCatalogue& catalogue,
                       const std::vector<ListSelection>& selections, SettingValues& v) {
    std::vector<ListSelection> kept;
    for (const ListSelection& s : selections) {
        if (s.valueIndex < 0 || s.valueIndex >= catalogue.itemCount()) continue;
        const SettingItem& item = catalogue.item(s.valueIndex);
        if (item.page == PageId::Config && (item.name == "TEAROFF" || item.name == "CUTLOAD")) {
            kept.push_back(s);
        }
    }
    collectSelections(kept, v);
}

}  // namespace panset
