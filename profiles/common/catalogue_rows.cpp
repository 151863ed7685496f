/*
 * Turns a catalogue row into the derived parts of its item: the option list slots it carries, the
 * name the printer knows it by, its answer label and colon-ended transfer label, its wire group,
 * the indices it resets to when EMULATE changes, and the ordered list of wire groups.
 */
#include "profiles/common/catalogue_rows.h"

#include <stdexcept>

namespace panset::rows {

// All three slots hold the same list, so a lookup by any emulation index finds it.
Options fixed(const OptionList& list) { return {ListSelector::Fixed, {&list, &list, &list}}; }

Options byEmulation(const OptionList& dpl24c, const OptionList& xl24e, const OptionList& escp2) {
    return {ListSelector::ByEmulation, {&dpl24c, &xl24e, &escp2}};
}

Options byPanelType(const OptionList& led, const OptionList& lcd) {
    // Only the first two slots are used and the third stays null; checkLists reads just two slots
    // for ByPanelType.
    return {ListSelector::ByPanelType, {&led, &lcd, nullptr}};
}

const std::string& wireNameOf(const Row& row) {
    return row.wireName.empty() ? row.name : row.wireName;
}

std::string wireLabelFor(const std::string& wireName) { return padOption(wireName) + " "; }

std::string transferLabelFor(const std::string& wireName) {
    if (wireName == "STATUS" || wireName == "CNT-LD" || wireName == "CSF-LD" ||
        wireName == "LF-CTL") {
        return wireName + ":";
    }
    return padOption(wireName) + ":";
}

bool isMenu(PageId page) { return page == PageId::Menu1 || page == PageId::Menu2; }

WireGroup groupOf(const Row& row) {
    // Tested before the page switch, so AMOUNT goes to GAP-ADJ whatever page it sits on.
    if (row.name == "AMOUNT") return WireGroup::GapAdj;
    switch (row.page) {
        case PageId::Menu1:
            return WireGroup::Menu1;
        case PageId::Menu2:
            return WireGroup::Menu2;
        case PageId::Hardware:
            return WireGroup::Hardware;
        case PageId::Adjust:
            return WireGroup::Adjust;
        case PageId::Config:
            return WireGroup::Config;
    }
    // Reached only for a page value outside the five enumerators.
    throw std::logic_error("unknown page of " + row.name);
}

std::array<std::uint8_t, kEmulationCount> emulationResetsFor(const Row& row) {
    const std::uint8_t d = row.defaultIndex;
    if (!isMenu(row.page)) return {d, d, d};
    const std::string& name = wireNameOf(row);
    if (name == "PAGE LG") return {9, 9, 14};  // "11.0 IN" in either length list
    if (name == "LANGUGE") return {8, 8, 12};  // "PAGE437" in either set list
    if (name == "CHR-SET") return {1, 1, 0};   // "SET2   ", or "ITALIC " under ESC/P2
    if (name == "LF-CODE") return {1, 0, 1};   // "LF ONLY" under XL24E
    return {d, d, d};
}

std::vector<WireGroupInfo> wireGroups(bool withGapAdj) {
    std::vector<WireGroupInfo> groups = {
        {WireGroup::Menu1, "MENU1   ", "MENU1  :"},    {WireGroup::Menu2, "MENU2   ", "MENU2  :"},
        {WireGroup::Hardware, "HARDWRE ", "HARDWRE:"}, {WireGroup::Adjust, "ADJUST  ", "ADJUST :"},
        {WireGroup::Config, "CONFIG  ", "CONFIG :"},
    };
    // Appended last, so GAP-ADJ is decoded after CONFIG.
    if (withGapAdj) groups.push_back({WireGroup::GapAdj, "GAP-ADJ ", "GAP-ADJ:"});
    return groups;
}

}  // namespace panset::rows
