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

#include "profiles/common/catalogue_rows.h"
#include "profiles/common/catalogue_rules.h"
#include "settings/catalogue.h"

namespace panset::older {

// The menu items of the three programs, appended in the order the page
// stores them. MENU2 stores DC3-CDE before ZEROFNT. `languages` is the
// LANGUGE list choice; `lineSpacingName` is the page text of LINE SP.
struct MenuVariant {
    rows::Options languages;
    std::string lineSpacingName;
};
void appendMenu(std::vector<rows::Row>& rows, PageId page, const MenuVariant& variant);
// The Hardware items the three programs share, PPR-OUT to CD.
void appendHardwareCommon(std::vector<rows::Row>& rows);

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
SettingCatalogue buildCatalogue(const std::vector<rows::Row>& rows,
                                const TooltipOverrides& tooltips, const CatalogueShape& shape);

// The item-error names shared by the three programs, for codes 101 upwards.
constexpr int kItemErrorFirst = 101;
const std::vector<std::string>& itemErrorNames();

}  // namespace panset::older
