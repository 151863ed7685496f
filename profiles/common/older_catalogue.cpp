/*
 * Lays out the rows of the older program families and turns them into a SettingCatalogue.
 * appendMenu and appendHardwareCommon push rows in storage order. buildCatalogue then validates
 * each row's lists and resolves its tooltip from the caller's overrides or else from the TR5300Ace
 * catalogue. It also ties every menu item to its menu's EMULATE row, names item-error codes
 * outside the shape's range, and applies the common, older and model rule tables in that order.
 * itemErrorNames supplies the shared name list for the numbered code range.
 */
#include "profiles/common/older_catalogue.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "profiles/common/ace_catalogue.h"
#include "profiles/common/option_lists.h"

namespace panset::older {
namespace {

using rows::byEmulation;
using rows::fixed;
using rows::Options;
using rows::Row;

// The older programs show the TR5100Ace tooltip for every item they share
// with it; the TR5300Ace catalogue also holds LQ-MODE.
const std::string* aceTooltip(const std::string& name) {
    // Built once, on the first call, and kept for the program's life, so the returned pointer into
    // its items stays valid. The TR5300Ace build is used because its item set includes LQ-MODE.
    static const SettingCatalogue ace = buildAceCatalogue(AceModel::Tr5300Ace);
    for (const SettingItem& item : ace.items()) {
        // The first item of that name wins; a name absent from the Ace catalogue gives null, which
        // buildCatalogue turns into an error.
        if (item.name == name) return &item.tooltip;
    }
    return nullptr;
}

// The menu items in MENU1 storage order with their controls and item-error
// codes on both menus.
struct MenuEntry {
    const char* name;
    // A function rather than a fixed value, so an entry can draw on the menu variant; only
    // languageOptions does.
    Options (*options)(const MenuVariant&);
    std::uint8_t defaultIndex;
    int menu1Combo, menu1Label, menu1Code;
    int menu2Combo, menu2Label, menu2Code;
};

Options emulateOptions(const MenuVariant&) { return fixed(lists::emulations); }
Options fontOptions(const MenuVariant&) {
    return byEmulation(lists::fonts19, lists::fonts18, lists::fonts18);
}
Options qualityOptions(const MenuVariant&) { return fixed(lists::qualityFourLevels); }
Options pitchOptions(const MenuVariant&) { return fixed(lists::pitches); }
Options lineSpacingOptions(const MenuVariant&) { return fixed(lists::lineSpacings); }
Options charSizeOptions(const MenuVariant&) {
    return byEmulation(lists::charSizes3, lists::charSizes2, lists::charSizes3);
}
Options attributeOptions(const MenuVariant&) {
    return byEmulation(lists::attributes5, lists::attributes4, lists::attributes5);
}
Options lengthOptions(const MenuVariant&) {
    return byEmulation(lists::lengths15, lists::lengths15, lists::lengths38);
}
Options tensOptions(const MenuVariant&) { return fixed(lists::pageLinesTens); }
Options unitsOptions(const MenuVariant&) { return fixed(lists::pageLinesUnits); }
Options leftEndOptions(const MenuVariant&) { return fixed(lists::leftEndColumns); }
Options topMarginOptions(const MenuVariant&) { return fixed(lists::topMargins); }
Options languageOptions(const MenuVariant& variant) { return variant.languages; }
Options charSetOptions(const MenuVariant&) {
    return byEmulation(lists::charSetsNumbered, lists::charSetsNumbered, lists::charSetsItalic);
}
Options agmOptions(const MenuVariant&) { return fixed(lists::offOn); }
Options skipOptions(const MenuVariant&) { return fixed(lists::perforationSkips); }
Options widthOptions(const MenuVariant&) { return fixed(lists::widths); }
Options zeroOptions(const MenuVariant&) { return fixed(lists::zeroFonts); }
Options enableOptions(const MenuVariant&) { return fixed(lists::enableDisable); }
Options crOptions(const MenuVariant&) { return fixed(lists::crCodes); }
Options lfOptions(const MenuVariant&) { return fixed(lists::lfCodes); }
Options rightEndOptions(const MenuVariant&) { return fixed(lists::rightEnds); }

// One entry per menu item, in MENU1 storage order. MENU1 codes run 101 to 121 and MENU2 codes 122
// to 142 in step. PG LX10 and PG LX1 are the exception: they take 184/185 on MENU1 and 186/187 on
// MENU2, matching itemErrorNames.
const MenuEntry kMenuEntries[] = {
    {"EMULATE", emulateOptions, 0, 1100, 1123, 101, 1147, 1170, 122},
    {"FONT", fontOptions, 0, 1101, 1124, 102, 1148, 1171, 123},
    {"QUALITY", qualityOptions, 0, 1102, 1125, 103, 1149, 1172, 124},
    {"PITCH", pitchOptions, 4, 1103, 1126, 104, 1150, 1173, 125},
    {"LINE SP", lineSpacingOptions, 5, 1104, 1127, 105, 1151, 1174, 126},
    {"CHAR-W", charSizeOptions, 0, 1105, 1128, 106, 1152, 1175, 127},
    {"CHAR-H", charSizeOptions, 0, 1106, 1129, 107, 1153, 1176, 128},
    {"ATTRIB", attributeOptions, 0, 1107, 1130, 108, 1154, 1177, 129},
    {"PAGE LG", lengthOptions, 9, 1108, 1131, 109, 1155, 1178, 130},
    {"PG LX10", tensOptions, 6, 1109, 1132, 184, 1156, 1179, 186},
    {"PG LX1", unitsOptions, 6, 1110, 1134, 185, 1157, 1180, 187},
    {"LFT-END", leftEndOptions, 0, 1111, 1135, 110, 1158, 1181, 131},
    {"TOP-MRG", topMarginOptions, 0, 1112, 1136, 111, 1159, 1182, 132},
    {"LANGUGE", languageOptions, 8, 1113, 1137, 112, 1160, 1183, 133},
    {"CHR-SET", charSetOptions, 1, 1114, 1138, 113, 1161, 1184, 134},
    {"AGM", agmOptions, 0, 1115, 1139, 114, 1162, 1185, 135},
    {"PRF-SKP", skipOptions, 1, 1116, 1140, 115, 1163, 1186, 136},
    {"WIDTH", widthOptions, 3, 1117, 1141, 116, 1164, 1187, 137},
    {"ZEROFNT", zeroOptions, 0, 1118, 1142, 117, 1165, 1188, 138},
    {"DC3-CDE", enableOptions, 0, 1119, 1143, 118, 1166, 1189, 139},
    {"CR-CODE", crOptions, 0, 1120, 1144, 119, 1167, 1190, 140},
    {"LF-CODE", lfOptions, 1, 1121, 1145, 120, 1168, 1191, 141},
    {"RGHTEND", rightEndOptions, 0, 1122, 1146, 121, 1169, 1192, 142},
};

void checkLists(const Row& row) {
    // Counts the slots the selector uses: one for Fixed, two for ByPanelType (its third is null),
    // and all three otherwise.
    const int variants = row.options.selector == ListSelector::Fixed         ? 1
                         : row.options.selector == ListSelector::ByPanelType ? 2
                                                                             : kEmulationCount;
    for (int v = 0; v < variants; ++v) {
        const OptionList* list = row.options.lists[v];
        if (list == nullptr || list->empty()) {
            throw std::logic_error("no option list for " + row.name);
        }
        for (const OptionText& text : *list) {
            // Every option of every used list must be exactly kOptionTextLength characters.
            if (text.size() != kOptionTextLength) {
                throw std::logic_error("option of " + row.name + " not seven characters");
            }
        }
    }
    // The default is checked against the first slot's list only.
    if (row.defaultIndex >= row.options.lists[0]->size()) {
        throw std::logic_error("default of " + row.name + " outside its list");
    }
}

}  // namespace

void appendMenu(std::vector<Row>& rows, PageId page, const MenuVariant& variant) {
    const bool second = page == PageId::Menu2;
    std::vector<const MenuEntry*> order;
    for (const MenuEntry& entry : kMenuEntries) order.push_back(&entry);
    if (second) {
        // ZEROFNT and DC3-CDE trade places in the MENU2 bytes.
        const auto zero = std::find_if(order.begin(), order.end(), [](const MenuEntry* e) {
            return std::string(e->name) == "ZEROFNT";
        });
        // Swaps with the following entry, which is DC3-CDE in kMenuEntries, so the table must keep
        // the two adjacent.
        std::iter_swap(zero, zero + 1);
    }
    for (const MenuEntry* entry : order) {
        // Positional initialisation: tooltip, errorName and wireName stay empty, and MENU2 takes
        // the second set of control ids and codes.
        Row row{page,
                entry->name,
                second ? entry->menu2Combo : entry->menu1Combo,
                second ? entry->menu2Label : entry->menu1Label,
                entry->options(variant),
                entry->defaultIndex,
                second ? entry->menu2Code : entry->menu1Code};
        // When the variant shows line spacing under another name, only the page name changes; the
        // wire name stays LINE SP. Labels and the Ace tooltip lookup therefore still use the
        // printer's name, while the override lookup in buildCatalogue uses the new page name.
        if (row.name == "LINE SP" && variant.lineSpacingName != row.name) {
            row.wireName = row.name;
            row.name = variant.lineSpacingName;
        }
        rows.push_back(std::move(row));
    }
}

void appendHardwareCommon(std::vector<Row>& rows) {
    namespace l = lists;
    constexpr PageId kHardware = PageId::Hardware;
    // Codes 143 to 155, the hardware part of itemErrorNames.
    const Row common[] = {
        // page, item, combo, label, options, default, item-error code
        {kHardware, "PPR-OUT", 1193, 1207, fixed(l::paperOuts), 1, 143},
        {kHardware, "PRT-DIR", 1194, 1208, fixed(l::printDirections), 0, 144},
        {kHardware, "BUZZER", 1195, 1209, fixed(l::buzzerOnOff), 0, 145},
        {kHardware, "WORD-LG", 1196, 1210, fixed(l::wordLengths), 0, 146},
        {kHardware, "BUFFER", 1197, 1211, fixed(l::buffers), 3, 147},
        {kHardware, "INTRFCE", 1198, 1212, fixed(l::interfaces), 3, 148},
        {kHardware, "FORMAT", 1199, 1213, fixed(l::serialFormats), 0, 149},
        {kHardware, "BAUD-RT", 1200, 1214, fixed(l::baudRates), 6, 150},
        {kHardware, "PROTOCL", 1201, 1215, fixed(l::protocols), 0, 151},
        {kHardware, "DSR", 1202, 1216, fixed(l::ignoreDetect), 0, 152},
        {kHardware, "DUPLEX", 1203, 1217, fixed(l::duplexModes), 0, 153},
        {kHardware, "CTS", 1204, 1218, fixed(l::ignoreDetect), 1, 154},
        {kHardware, "CD", 1205, 1219, fixed(l::ignoreDetect), 0, 155},
    };
    rows.insert(rows.end(), std::begin(common), std::end(common));
}

SettingCatalogue buildCatalogue(const std::vector<Row>& rows, const TooltipOverrides& tooltips,
                                const CatalogueShape& shape) {
    // Row index of each menu's EMULATE row, MENU1 in slot 0 and MENU2 in slot 1. Each slot holds
    // -1 until a row is found, and a later EMULATE on the same menu replaces an earlier one.
    int emulateIndex[2] = {-1, -1};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows::isMenu(rows[i].page) && rows[i].name == "EMULATE") {
            emulateIndex[rows[i].page == PageId::Menu2 ? 1 : 0] = static_cast<int>(i);
        }
    }

    std::vector<SettingItem> items;
    items.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // Throws before anything is built from a row whose lists are missing or malformed.
        checkLists(row);
        const std::string& wireName = rows::wireNameOf(row);

        const std::string* tooltip = nullptr;
        for (const auto& entry : tooltips) {
            // No break, so the last override with this page name wins.
            if (entry.first == row.name) tooltip = &entry.second;
        }
        if (tooltip == nullptr) {
            // Falls back to the Ace tooltip looked up by wire name, so a renamed LINE SP still
            // finds it.
            tooltip = aceTooltip(wireName);
            if (tooltip == nullptr) throw std::logic_error("no tooltip for " + row.name);
        }

        const int emulate =
            rows::isMenu(row.page) ? emulateIndex[row.page == PageId::Menu2 ? 1 : 0] : -1;
        if (rows::isMenu(row.page) && emulate < 0) {
            throw std::logic_error("menu without EMULATE at " + row.name);
        }

        items.push_back(SettingItem{row.name, row.page, static_cast<int>(i), row.comboId,
                                    row.labelId, *tooltip, row.options.selector, row.options.lists,
                                    row.defaultIndex, rows::emulationResetsFor(row),
                                    rows::groupOf(row), rows::wireLabelFor(wireName),
                                    rows::transferLabelFor(wireName), row.itemErrorCode, emulate});
    }

    // The reads of the TR5x00 programs also pass codes beyond the named
    // range; those name their own item, so a refused value never shows an
    // empty message.
    std::vector<std::pair<int, std::string>> extraNames = shape.extraErrorNames;
    // Each item whose code is neither in range nor already listed adds its own page name. The list
    // grows inside the loop, so when two items share an out-of-range code, the first one's name is
    // kept. For example, with itemErrorLast at 183, MENU1's PG LX10 would name code 184.
    for (const SettingItem& entry : items) {
        const int code = entry.itemErrorCode;
        bool named = code >= kItemErrorFirst && code <= shape.itemErrorLast;
        for (const auto& extra : extraNames) named = named || extra.first == code;
        if (!named) extraNames.emplace_back(code, entry.name);
    }

    // Later tables win, so the model's rules override the older and common ones.
    rules::applyItemRules(items, {rules::commonRules(), rules::olderRules(), shape.modelRules});
    return SettingCatalogue(std::move(items), rows::wireGroups(shape.hasGapAdj), kItemErrorFirst,
                            shape.itemErrorLast, itemErrorNames(), std::move(extraNames));
}

const std::vector<std::string>& itemErrorNames() {
    // Built once, on the first call. The entries follow code order, one name per code from 101 to
    // 188 as the range comments mark, 88 names in all.
    static const std::vector<std::string> names = [] {
        const std::vector<std::string> menu = {
            "EMULATE", "FONT",    "QUALITY", "PITCH",   "LINE-SP", "CHAR-W",  "CHAR-H",
            "ATTRIB",  "PAGE LG", "LFT-END", "TOP-MRG", "LANGUGE", "CHR-SET", "AGM",
            "PRF-SKP", "WIDTH",   "ZEROFNT", "DC3-CDE", "CR-CODE", "LF-CODE", "RGHTEND"};
        // The menu list holds no page-line items, so each copy is 21 names, and PG LX10 and PG LX1
        // get codes 184 to 187 at the end.
        std::vector<std::string> all = menu;              // 101 to 121
        all.insert(all.end(), menu.begin(), menu.end());  // 122 to 142
        const std::vector<std::string> rest = {
            // 143 to 155
            "PPR-OUT", "PRT-DIR", "BUZZER", "WORD-LD", "BUFFER", "INTRFCE", "FORMAT", "BAUD-RT",
            "PROTOCL", "DSR", "DUPLEX", "CTS", "CD",
            // 156 to 183
            "CSFTYPE", "CNT-ORG", "CNTFINE", "CUT-ORG", "CUTFINE", "CNT-LFT", "CUT-LFT", "CUT-ADJ",
            "CSF-ADJ", "CNT-ADJ", "CNTADJL", "TEAROFF", "TEARPOS", "TEAR-EN", "CUTLOAD", "LOADTIM",
            "DECODE", "AREACNT", "ON-LOAD", "LOCL", "//S//", "CONT-PE", "GATHRT", "CUT-CTL",
            "SKIP-PR", "STATUS", "BANDCTL", "TOF-CTL",
            // 184 to 188
            "PG LX10", "PG LX1", "PG LX10", "PG LX1", "AUTO-PR"};
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    }();
    return names;
}

}  // namespace panset::older
