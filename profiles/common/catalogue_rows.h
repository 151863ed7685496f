// The vocabulary of the catalogue tables, shared by every family: a row
// states an item's page, name, controls, option lists, default and
// item-error code; its wire label, transfer label, wire group and the
// indices it takes when EMULATE changes follow from its name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/catalogue.h"

namespace panset::rows {

// The option lists of one item and how the current one is chosen.
struct Options {
    ListSelector selector;
    std::array<const OptionList*, kEmulationCount> lists;
};
Options fixed(const OptionList& list);
// By the EMULATE value of the item's menu: DPL24C+, XL24E, ESC/P2.
Options byEmulation(const OptionList& dpl24c, const OptionList& xl24e, const OptionList& escp2);
Options byPanelType(const OptionList& led, const OptionList& lcd);

struct Row {
    PageId page;
    std::string name;  // as the page shows it
    int comboId;
    int labelId;
    Options options;
    std::uint8_t defaultIndex;
    int itemErrorCode;
    std::string tooltip = {};    // empty: the family takes it from elsewhere
    std::string errorName = {};  // the item-error name when it differs from the name
    std::string wireName = {};   // the printer's name when the page spells it otherwise
};

// The name the printer knows the row by.
const std::string& wireNameOf(const Row& row);

// "EMULATE " in answers: the wire name in eight characters.
std::string wireLabelFor(const std::string& wireName);
// "DECODE :" in the transfer stream; four six-character names go without
// the blank ("STATUS:").
std::string transferLabelFor(const std::string& wireName);
// The group an item is read in: its page's, but AMOUNT has its own.
WireGroup groupOf(const Row& row);
// The indices a menu item takes when EMULATE changes to DPL24C+, XL24E and
// ESC/P2: its default, except four items that follow the list the new
// emulation brings. Items outside the menus keep their default.
std::array<std::uint8_t, kEmulationCount> emulationResetsFor(const Row& row);

// The wire groups in decoding order; GAP-ADJ only where AMOUNT has its own.
std::vector<WireGroupInfo> wireGroups(bool withGapAdj);

bool isMenu(PageId page);

}  // namespace panset::rows
