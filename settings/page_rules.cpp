/*
 * Works out page geometry, enabled states and value changes without any window code. pageLayout
 * walks pageItems in catalogue order and fills each column top to bottom. It then places the
 * OwnGroupBox item in its box and moves PlacedLast items to the end. refreshStates evaluates each
 * item's enabledWhen through a RuleContext built from the PageContext. The change functions write
 * list selections into SettingValues. A new emulation stores only itself and its reset values, and
 * a CONFIG change stores only StoredOnChange items.
 */
#include "settings/page_rules.h"

#include <algorithm>

namespace panset {

const char* const kEmulationNotice =
    "When EMULATION is changed, other items return to the default value.\nIf you would like to "
    "change the item of MENU fuction, change it from EMULATION.";

PageLayout pageLayout(const ModelProfile& profile, PageId page) {
    const PageGrid& grid = profile.traits.pageGrid;
    PageLayout layout;
    layout.width = profile.pageSize.width;
    layout.height = profile.pageSize.height;

    const std::vector<const SettingItem*> items = profile.catalogue->pageItems(page);
    // On ADJUST every list keeps its scroll bar until the EndsScrollBarRun item. keepBar is
    // computed before the run ends, so that item keeps its bar too.
    bool inScrollBarRun = page == PageId::Adjust;  // ADJUST's first lists keep their bar
    int slot = 0;
    const SettingItem* ownBox = nullptr;
    for (const SettingItem* item : items) {
        const bool keepBar = inScrollBarRun || item->pageRole == PageRole::KeepsScrollBar;
        if (item->pageRole == PageRole::EndsScrollBarRun) inScrollBarRun = false;
        if (item->pageRole == PageRole::OwnGroupBox) {
            ownBox = item;  // it sits in its own group box, after the grid
            continue;
        }
        // With 8 rows per column, slot 10 lands in column 1, row 2: the label at y 7+26=33 and the
        // list at y 31.
        const int column = slot / grid.rowsPerColumn;
        const int row = slot % grid.rowsPerColumn;
        ++slot;
        if (column > 2) break;  // never outside the page; the tables fit
        layout.items.push_back({item, grid.labelX[column], 7 + kRowPitch * row, grid.listX[column],
                                5 + kRowPitch * row, keepBar});
    }
    // The group-box item goes in column 2 at the second row's height, inside a box at fixed
    // coordinates.
    if (ownBox != nullptr) {
        layout.groups.push_back({"GAP-ADJ Function", 295, 7, 123, 32});
        layout.items.push_back(
            {ownBox, grid.labelX[2], 7 + kRowPitch, grid.listX[2], 5 + kRowPitch, false});
    }
    // The item order is the tab order, so stable_partition moves PlacedLast items to the end and
    // keeps the relative order of all others.
    std::stable_partition(layout.items.begin(), layout.items.end(), [](const PlacedItem& p) {
        return p.item->pageRole != PageRole::PlacedLast;
    });
    return layout;
}

std::vector<ItemState> refreshStates(const PageContext& context, PageId page,
                                     const SettingValues& v) {
    const SettingCatalogue& catalogue = *context.profile->catalogue;
    const RuleContext rules{context.panel, context.firmwareLevel, context.modelCode};
    std::vector<ItemState> states;
    for (const SettingItem* item : catalogue.pageItems(page)) {
        // One state is pushed per item in pageItems order, so index i of the result matches item i
        // of pageItems.
        if (!holds(item->enabledWhen, catalogue, *item, v, rules)) {
            states.push_back(ItemState::Disabled);
        } else {
            // A list with onlyDisables gets Keep when its rule holds, so a refresh never enables
            // it again.
            states.push_back(item->onlyDisables ? ItemState::Keep : ItemState::Enabled);
        }
    }
    return states;
}

bool followsListsOnItsPage(const SettingItem& item) {
    switch (item.enabledWhen.rule) {
        case Rule::PageLengthShowsLine:
            return true;
        case Rule::ConfigShows:
        case Rule::ConfigShowsNot:
            return item.page == PageId::Config;
        default:
            return false;
    }
}

void collectSelections(const std::vector<ListSelection>& selections, SettingValues& v) {
    for (const ListSelection& s : selections) {
        // A selection of -1 (no selection) or one outside a byte's range is skipped, so the stored
        // byte stays.
        if (s.selection < 0 || s.selection > 255) continue;
        if (s.valueIndex < 0 || static_cast<std::size_t>(s.valueIndex) >= v.size()) continue;
        v[s.valueIndex] = static_cast<std::uint8_t>(s.selection);
    }
}

bool applyMenuChange(const SettingCatalogue& catalogue, PageId page,
                     const std::vector<ListSelection>& selections, SettingValues& v) {
    const SettingItem* emulate = nullptr;
    for (const SettingItem* item : catalogue.pageItems(page)) {
        // The EMULATE item is the one whose emulateIndex equals its own valueIndex; if several
        // match, the last one wins.
        if (item->emulateIndex == item->valueIndex) emulate = item;
    }
    int chosen = -1;
    if (emulate != nullptr) {
        for (const ListSelection& s : selections) {
            if (s.valueIndex == emulate->valueIndex) chosen = s.selection;
        }
    }
    // If the stored emulation is 0 and 2 is chosen, the reset path runs and the page's other
    // selections are dropped in favour of the reset values. Choosing 0 again just stores all
    // selections.
    if (emulate == nullptr || chosen < 0 || chosen >= kEmulationCount ||
        static_cast<std::size_t>(emulate->valueIndex) >= v.size() ||
        chosen == v[emulate->valueIndex]) {
        collectSelections(selections, v);
        return false;
    }
    v[emulate->valueIndex] = static_cast<std::uint8_t>(chosen);
    for (const auto& reset : catalogue.emulationReset(page, static_cast<Emulation>(chosen))) {
        // Reset entries that lie beyond `v` are ignored.
        if (static_cast<std::size_t>(reset.first) < v.size()) v[reset.first] = reset.second;
    }
    return true;
}

void applyConfigChange(const SettingCatalogue& catalogue,
                       const std::vector<ListSelection>& selections, SettingValues& v) {
    std::vector<ListSelection> kept;
    for (const ListSelection& s : selections) {
        // Out-of-range indices are skipped before item(), which would throw through at().
        if (s.valueIndex < 0 || s.valueIndex >= catalogue.itemCount()) continue;
        const SettingItem& item = catalogue.item(s.valueIndex);
        if (item.page == PageId::Config && item.pageRole == PageRole::StoredOnChange) {
            kept.push_back(s);
        }
    }
    collectSelections(kept, v);
}

}  // namespace panset
