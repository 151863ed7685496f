/*
 * Evaluates the catalogue's Condition rules against a values vector and a RuleContext. holds
 * switches on the rule. Emulation rules read the EMULATE byte of the item's menu. Page-length
 * rules find "PAGE LG" on the item's own page. Config rules compare a named CONFIG item's shown
 * text. Model and firmware rules read only the context. refusesFile and sentText are built on
 * holds. A missing item or a short value vector yields -1 or nullptr, so the comparisons fail
 * instead of indexing out of range.
 */
#include "settings/catalogue.h"

#include <algorithm>

namespace panset {

namespace {

// The page-length rules compare the raw PAGE LG byte with these indices and never read the list
// text.
constexpr int kLineEntry = 14;            // "LINE   " among the 15 lengths
constexpr int kLineEntryUnderEscP2 = 37;  // ... among the 38 lengths

// The option text an item's byte shows, or nullptr when it shows none.
const OptionText* shownText(const SettingCatalogue& catalogue, const SettingItem* entry,
                            const SettingValues& v, PanelType panel) {
    // A null item, such as a findOnPage miss, shows no text.
    return entry == nullptr ? nullptr : catalogue.optionText(entry->valueIndex, v, panel);
}

bool shows(const SettingCatalogue& catalogue, const SettingItem* entry, const SettingValues& v,
           PanelType panel, const char* text) {
    const OptionText* shown = shownText(catalogue, entry, v, panel);
    // The comparison covers all seven padded characters, so "LINE" never matches "LINE   ".
    return shown != nullptr && *shown == text;
}

// The EMULATE byte of the item's menu, or -1 when the item has none.
int emulationOf(const SettingItem& item, const SettingValues& v) {
    const int index = item.emulateIndex;
    // The -1 result can never equal a uint8_t emulation, so EmulationIs fails and EmulationIsNot
    // holds for an item without a menu EMULATE.
    return index >= 0 && static_cast<std::size_t>(index) < v.size() ? v[index] : -1;
}

// The PAGE LG byte of the item's menu (-1 when the menu has none or its
// byte is not among the values) and the menu's EMULATE byte.
struct PageLength {
    int held;
    int emulation;
    bool underEscP2;
};
PageLength pageLengthOf(const SettingCatalogue& catalogue, const SettingItem& item,
                        const SettingValues& v) {
    const SettingItem* length = catalogue.findOnPage(item.page, kPageLengthItem);
    // When the byte cannot be read, held is -1, which matches neither 14 nor 37.
    const bool read = length != nullptr && static_cast<std::size_t>(length->valueIndex) < v.size();
    const int emulation = emulationOf(item, v);
    return {read ? v[length->valueIndex] : -1, emulation,
            emulation == static_cast<int>(Emulation::EscP2)};
}

bool modelIsOneOf(const Condition& condition, int modelCode) {
    // A second code of 0 means none, so it never matches. A model code of 0 can still match
    // through modelCodes[0].
    return modelCode == condition.modelCodes[0] ||
           (condition.modelCodes[1] != 0 && modelCode == condition.modelCodes[1]);
}

}  // namespace

bool holds(const Condition& condition, const SettingCatalogue& catalogue, const SettingItem& item,
           const SettingValues& v, const RuleContext& context) {
    switch (condition.rule) {
        case Rule::Always:
            return true;
        case Rule::Never:
            return false;
        case Rule::EmulationIs:
            return emulationOf(item, v) == condition.emulation;
        case Rule::EmulationIsNot:
            return emulationOf(item, v) != condition.emulation;
        case Rule::PageLengthShowsLine:
            return shows(catalogue, catalogue.findOnPage(item.page, kPageLengthItem), v,
                         context.panel, kPageLengthInLines);
        case Rule::PageLengthHoldsLine: {
            const PageLength length = pageLengthOf(catalogue, item, v);
            // 14 counts under every emulation here, including ESC/P2. With ESC/P2 and a byte of 14
            // this rule holds while PageLengthAtLine does not, because that rule wants 37.
            return length.held == kLineEntry ||
                   (length.underEscP2 && length.held == kLineEntryUnderEscP2);
        }
        case Rule::PageLengthAtLine: {
            // The LINE entry of the list the menu's emulation gives PAGE LG.
            const PageLength length = pageLengthOf(catalogue, item, v);
            // A menu without a readable EMULATE never counts as at LINE, even when it holds 14.
            if (length.emulation < 0) return false;
            return length.held == (length.underEscP2 ? kLineEntryUnderEscP2 : kLineEntry);
        }
        case Rule::ConfigShows:
            return shows(catalogue, catalogue.findOnPage(PageId::Config, condition.item), v,
                         context.panel, condition.text);
        case Rule::ConfigShowsNot:
            // The negation also holds when the CONFIG item is missing or shows no text.
            return !shows(catalogue, catalogue.findOnPage(PageId::Config, condition.item), v,
                          context.panel, condition.text);
        case Rule::ModelCodeIs:
            return context.modelCode == condition.modelCodes[0];
        case Rule::FirmwareAtLeast:
            return context.firmwareLevel >= condition.firmwareLevel;
        case Rule::ModelWithFirmwareAtLeast:
            return modelIsOneOf(condition, context.modelCode) &&
                   context.firmwareLevel >= condition.firmwareLevel;
        case Rule::NotModelBelowFirmware:
            // With codes {a, 0} and level 5, model a at firmware 3 is false, and any other model
            // is true at every level.
            return !(modelIsOneOf(condition, context.modelCode) &&
                     context.firmwareLevel < condition.firmwareLevel);
        case Rule::ModelBelowFirmware:
            return context.modelCode == condition.modelCodes[0] &&
                   context.firmwareLevel < condition.firmwareLevel;
        case Rule::ValueIs:
            // The rule tests the item's own byte; a `values` too short to hold it makes the rule
            // false.
            return static_cast<std::size_t>(item.valueIndex) < v.size() &&
                   v[item.valueIndex] == condition.value;
    }
    // Reached only for a Rule value outside the enumerators.
    return false;
}

bool refusesFile(const FileRefusal& refusal, const SettingCatalogue& catalogue,
                 const SettingItem& item, const SettingValues& v, const RuleContext& context) {
    // Both printer conditions default to never(), so an item with a default FileRefusal never
    // refuses a file.
    const bool printerNamed = std::any_of(
        refusal.printers.begin(), refusal.printers.end(),
        [&](const Condition& printer) { return holds(printer, catalogue, item, v, context); });
    // The file is refused only when the printer matches and the value condition also holds.
    return printerNamed && holds(refusal.values, catalogue, item, v, context);
}

const OptionText* sentText(const SettingCatalogue& catalogue, const SettingItem& item,
                           const SettingValues& v, const RuleContext& context) {
    if (!holds(item.sentWhen, catalogue, item, v, context)) return nullptr;
    // Even when sentWhen holds, a byte with no entry in its current list gives nullptr, and the
    // line is left out.
    return catalogue.optionText(item.valueIndex, v, context.panel);
}

}  // namespace panset
