// The setting catalogue: every menu item of a printer model, its page, its
// controls, its option lists, its default, its reset values and how it is
// named on the wire. One catalogue per model; pages, the panel language,
// setting files and the working settings file all derive from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/item_rules.h"

namespace panset {

enum class PageId : std::uint8_t { Menu1 = 0, Menu2 = 1, Hardware = 2, Adjust = 3, Config = 4 };
constexpr int kPageCount = 5;

// The page's name as its tab and the printer's panel show it: "MENU1",
// "HARDWARE" ...
std::string pageName(PageId page);

// The EMULATE value of a menu page picks some option lists.
enum class Emulation : std::uint8_t { Dpl24cPlus = 0, Xl24e = 1, EscP2 = 2 };
constexpr int kEmulationCount = 3;

enum class PanelType : std::uint8_t { Led = 0, Lcd = 1 };

// The wire groups of the panel language, in the order the decoder tries them.
// GAP-ADJ holds AMOUNT alone although AMOUNT is shown on the ADJUST page.
enum class WireGroup : std::uint8_t { Menu1, Menu2, Hardware, Adjust, Config, GapAdj };
constexpr int kWireGroupCount = 6;

// Every option text is exactly seven characters, blank padded.
constexpr std::size_t kOptionTextLength = 7;
using OptionText = std::string;
using OptionList = std::vector<OptionText>;

// Pads or checks an option text to seven characters.
OptionText padOption(const std::string& text);

enum class ListSelector : std::uint8_t {
    Fixed,        // lists[0]
    ByEmulation,  // lists[emulation of the item's menu]
    ByPanelType,  // lists[panel type]
};

using SettingValues = std::vector<std::uint8_t>;

struct SettingItem {
    std::string name;  // label shown on the page ("EMULATE", "LINE SP", "//S//")
    PageId page;
    int valueIndex;  // position of the item's byte in SettingValues
    int comboId;     // drop-down list control identifier in the page dialog
    int labelId;     // label control identifier; also the tooltip's string id
    std::string tooltip;
    ListSelector selector;
    std::array<const OptionList*, kEmulationCount> lists;  // see ListSelector
    std::uint8_t defaultIndex;
    // MENU items other than EMULATE: index taken when EMULATE changes on the
    // page, per Emulation. Equal to defaultIndex everywhere else.
    std::array<std::uint8_t, kEmulationCount> emulationReset;
    WireGroup group;            // group the item is read in
    std::string wireLabel;      // item label in answers, 8 characters ("EMULATE ")
    std::string transferLabel;  // label token in the transfer stream ("EMULATE:", "STATUS:")
    int itemErrorCode;          // names the item in the message when a received value is refused
    int emulateIndex;           // valueIndex of the EMULATE item of the item's menu, or -1
    // The page enables the item and its label exactly when `enabledWhen`
    // holds; with `onlyDisables` a refresh disables it but never enables it
    // again (the firmware rules of AUTO-PR).
    Condition enabledWhen = always();
    bool onlyDisables = false;
    // The transfer stream: the line's place (-1: never sent), the rule that
    // sends it, an empty line before it, and where it stands in its group.
    int wirePosition = -1;
    Condition sentWhen = always();
    Condition emptyLineBefore = never();
    LinePlace linePlace = LinePlace::InGroup;
    // Where the page places the item beyond the grid, and when a setting
    // file holding it is refused for the connected printer.
    PageRole pageRole = PageRole::Plain;
    FileRefusal fileRefusal = {};
};

struct WireGroupInfo {
    WireGroup group;
    std::string wireLabel;   // "MENU1   ", "HARDWRE " ... (8 characters)
    std::string groupToken;  // "MENU1  :", "HARDWRE:" ... (8 characters)
};

class SettingCatalogue {
  public:
    SettingCatalogue(std::vector<SettingItem> items, std::vector<WireGroupInfo> groups,
                     int itemErrorFirst, int itemErrorLast, std::vector<std::string> errorNames,
                     std::vector<std::pair<int, std::string>> extraErrorNames = {});

    int itemCount() const { return static_cast<int>(items_.size()); }
    const SettingItem& item(int valueIndex) const { return items_.at(valueIndex); }
    const SettingItem* itemByCombo(int comboId) const;
    // The item of that name on the page, or nullptr.
    const SettingItem* findOnPage(PageId page, const std::string& name) const;
    const std::vector<SettingItem>& items() const { return items_; }

    // Items of one page in the order the page lists them.
    std::vector<const SettingItem*> pageItems(PageId page) const;

    // Wire groups in decoding order and the items of a group in catalogue order.
    const std::vector<WireGroupInfo>& groups() const { return groups_; }
    std::vector<const SettingItem*> groupItems(WireGroup group) const;

    // The item's current option list: the EMULATE byte of its menu in `values`
    // chooses for emulation selectors (an EMULATE byte outside 0..2 gives no
    // list), the panel type for AMOUNT. Never null for fixed items.
    const OptionList* optionList(int valueIndex, const SettingValues& values,
                                 PanelType panel) const;

    // The option text at `index` of the item's current list, or nullptr when
    // the byte has no entry there.
    const OptionText* optionText(int valueIndex, const SettingValues& values,
                                 PanelType panel) const;

    SettingValues defaults() const;

    // The items the transfer stream sends, in wire order.
    std::vector<const SettingItem*> wireItems() const;

    // Reset indices of the other items of a menu page when its EMULATE changes
    // to `emulation`: pairs of valueIndex and index.
    std::vector<std::pair<int, std::uint8_t>> emulationReset(PageId page,
                                                             Emulation emulation) const;

    // Item-error names for ShowMessage: the name for a code inside the
    // profile's range (or one of the extra codes), nullptr otherwise.
    const std::string* itemErrorName(int code) const;
    int itemErrorFirst() const { return itemErrorFirst_; }
    int itemErrorLast() const { return itemErrorLast_; }

  private:
    std::vector<SettingItem> items_;
    std::vector<WireGroupInfo> groups_;
    int itemErrorFirst_;
    int itemErrorLast_;
    std::vector<std::string> errorNames_;
    std::vector<std::pair<int, std::string>> extraErrorNames_;
};

// What the rules look at besides the values: the panel type, and the
// firmware level and model code of the chosen printer.
struct RuleContext {
    PanelType panel;
    int firmwareLevel;
    int modelCode;
};

// Whether `condition` holds for `item` of the catalogue at the values `v`.
bool holds(const Condition& condition, const SettingCatalogue& catalogue, const SettingItem& item,
           const SettingValues& v, const RuleContext& context);

// Whether a setting file with the values `v` is refused for the printer of
// `context` because of `item`.
bool refusesFile(const FileRefusal& refusal, const SettingCatalogue& catalogue,
                 const SettingItem& item, const SettingValues& v, const RuleContext& context);

// The option text of the item's line in the transfer stream, or nullptr
// when the line is not sent: its rule holds it back, or its byte has no
// entry in its current list (the printer keeps its own value).
const OptionText* sentText(const SettingCatalogue& catalogue, const SettingItem& item,
                           const SettingValues& v, const RuleContext& context);

// The message that a value of `item` received from the printer was
// refused: it names the item as the catalogue's error list spells it for
// the item's code, or by the item's own name where the list has none; at
// most 511 characters.
std::string itemErrorText(const SettingCatalogue& catalogue, const SettingItem& item);

}  // namespace panset
