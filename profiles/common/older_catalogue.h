// Builds the catalogues of the TR2950+/TR2850+, TR5300 and TR5100 programs
// from short row tables: the wire label, the transfer label token, the wire
// group, the EMULATE index of each menu item and the emulation resets all
// follow from the row, so a table only states what differs per item.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "profiles/common/catalogue_rules.h"
#include "settings/catalogue.h"

namespace panset::older {

// The option lists of one item and how the current one is chosen.
struct Options {
    ListSelector selector;
    std::array<const OptionList*, kEmulationCount> lists;
};
Options fixed(const OptionList& list);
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
    std::string wireName = {};  // the printer's name when the page spells it otherwise
};

// The menu items of the three programs, appended in the order the page
// stores them. MENU2 stores DC3-CDE before ZEROFNT. `languages` is the
// LANGUGE list choice; `lineSpacingName` is the page text of LINE SP.
struct MenuVariant {
    Options languages;
    std::string lineSpacingName;
};
void appendMenu(std::vector<Row>& rows, PageId page, const MenuVariant& variant);
// The Hardware items the three programs share, PPR-OUT to CD.
void appendHardwareCommon(std::vector<Row>& rows);

// A tooltip that differs from the TR5100Ace text of the same item, or
// belongs to an item the TR5100Ace lacks.
using TooltipOverrides = std::vector<std::pair<std::string, std::string>>;

struct CatalogueShape {
    bool hasGapAdj;     // AMOUNT is read and sent in its own group
    int itemErrorLast;  // last code ShowMessage composes text for
    std::vector<std::pair<int, std::string>> extraErrorNames;
    std::span<const rules::ItemRules> modelRules;  // after the rules all three share
};

// Throws std::logic_error on a row without a tooltip or with a text that
// is not seven characters, so a table mistake shows at the first use.
SettingCatalogue buildCatalogue(const std::vector<Row>& rows, const TooltipOverrides& tooltips,
                                const CatalogueShape& shape);

// The item-error names shared by the three programs, for codes 101 upwards.
constexpr int kItemErrorFirst = 101;
const std::vector<std::string>& itemErrorNames();

}  // namespace panset::older
