/*
 * Holds one printer model's setting items and answers lookups over them. The constructor requires
 * each item's valueIndex to equal its position, so items_[valueIndex] is that item; optionList,
 * item() and defaults rely on this. Searches scan items_ linearly and return pointers into it,
 * which stay valid as long as the catalogue does. optionList picks an item's list from its
 * selector, and optionText indexes that list with the item's byte. itemErrorName checks the extra
 * codes first and then the contiguous code range.
 */
#include "settings/catalogue.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace panset {

std::string pageName(PageId page) {
    switch (page) {
        case PageId::Menu1:
            return "MENU1";
        case PageId::Menu2:
            return "MENU2";
        case PageId::Hardware:
            return "HARDWARE";
        case PageId::Adjust:
            return "ADJUST";
        case PageId::Config:
            return "CONFIG";
    }
    // Reached only for a PageId value outside the five enumerators; the caller then gets an empty
    // name.
    return "";
}

OptionText padOption(const std::string& text) {
    // Text longer than seven characters throws. Shorter text is padded on the right with blanks,
    // so "LINE" (4 characters) gains three blanks and becomes "LINE   ".
    if (text.size() > kOptionTextLength) {
        throw std::logic_error("option text longer than seven characters: " + text);
    }
    return text + std::string(kOptionTextLength - text.size(), ' ');
}

SettingCatalogue::SettingCatalogue(std::vector<SettingItem> items,
                                   std::vector<WireGroupInfo> groups, int itemErrorFirst,
                                   int itemErrorLast, std::vector<std::string> errorNames,
                                   std::vector<std::pair<int, std::string>> extraErrorNames)
    : items_(std::move(items)),
      groups_(std::move(groups)),
      itemErrorFirst_(itemErrorFirst),
      itemErrorLast_(itemErrorLast),
      errorNames_(std::move(errorNames)),
      extraErrorNames_(std::move(extraErrorNames)) {
    // An item with valueIndex 3 stored at position 2 throws, and the message names that item.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].valueIndex != static_cast<int>(i)) {
            throw std::logic_error("catalogue items out of valueIndex order at " + items_[i].name);
        }
    }
}

const SettingItem* SettingCatalogue::itemByCombo(int comboId) const {
    for (const SettingItem& entry : items_) {
        // If combo ids repeat, the first match in catalogue order wins; an unknown id gives
        // nullptr.
        if (entry.comboId == comboId) return &entry;
    }
    return nullptr;
}

const SettingItem* SettingCatalogue::findOnPage(PageId page, const std::string& name) const {
    for (const SettingItem& entry : items_) {
        if (entry.page == page && entry.name == name) return &entry;
    }
    return nullptr;
}

std::vector<const SettingItem*> SettingCatalogue::pageItems(PageId page) const {
    std::vector<const SettingItem*> result;
    // Catalogue order is kept, and the page uses it as its listing and layout order.
    for (const SettingItem& entry : items_) {
        if (entry.page == page) result.push_back(&entry);
    }
    return result;
}

std::vector<const SettingItem*> SettingCatalogue::groupItems(WireGroup group) const {
    std::vector<const SettingItem*> result;
    for (const SettingItem& entry : items_) {
        if (entry.group == group) result.push_back(&entry);
    }
    return result;
}

const OptionList* SettingCatalogue::optionList(int valueIndex, const SettingValues& values,
                                               PanelType panel) const {
    // An out-of-range index gives nullptr here, whereas item() throws through at().
    if (valueIndex < 0 || valueIndex >= itemCount()) return nullptr;
    const SettingItem& entry = items_[valueIndex];
    switch (entry.selector) {
        case ListSelector::Fixed:
            return entry.lists[0];
        case ListSelector::ByPanelType:
            // An LCD panel takes lists[1] and an LED panel takes lists[0].
            return entry.lists[panel == PanelType::Lcd ? 1 : 0];
        case ListSelector::ByEmulation: {
            // The choice rests on the EMULATE byte of the item's menu. Without an EMULATE item
            // (-1), or when `values` is shorter than that index, there is no list.
            if (entry.emulateIndex < 0 ||
                static_cast<std::size_t>(entry.emulateIndex) >= values.size()) {
                return nullptr;
            }
            const std::uint8_t emulation = values[entry.emulateIndex];
            // A byte of 3 or more has no list; only 0..2 index `lists`.
            if (emulation >= kEmulationCount) return nullptr;
            return entry.lists[emulation];
        }
    }
    return nullptr;
}

const OptionText* SettingCatalogue::optionText(int valueIndex, const SettingValues& values,
                                               PanelType panel) const {
    const OptionList* list = optionList(valueIndex, values, panel);
    // optionList checks valueIndex only against itemCount, but `values` may be shorter than the
    // catalogue, so the byte's index is checked here.
    if (list == nullptr || static_cast<std::size_t>(valueIndex) >= values.size()) {
        return nullptr;
    }
    const std::uint8_t index = values[valueIndex];
    // A byte past the list's end, for example 15 in a 15-entry list, gives no text rather than
    // reading out of bounds.
    if (index >= list->size()) return nullptr;
    return &(*list)[index];
}

SettingValues SettingCatalogue::defaults() const {
    SettingValues values(items_.size());
    // Because each valueIndex equals its position, a vector of items_.size() bytes has a slot for
    // every item.
    for (const SettingItem& entry : items_) values[entry.valueIndex] = entry.defaultIndex;
    return values;
}

std::vector<const SettingItem*> SettingCatalogue::wireItems() const {
    std::vector<const SettingItem*> sent;
    for (const SettingItem& entry : items_) {
        // A wirePosition of -1 marks an item that is never sent.
        if (entry.wirePosition >= 0) sent.push_back(&entry);
    }
    // stable_sort keeps catalogue order among items that share a wirePosition.
    std::stable_sort(sent.begin(), sent.end(), [](const SettingItem* a, const SettingItem* b) {
        return a->wirePosition < b->wirePosition;
    });
    return sent;
}

std::vector<std::pair<int, std::uint8_t>> SettingCatalogue::emulationReset(
    PageId page, Emulation emulation) const {
    std::vector<std::pair<int, std::uint8_t>> result;
    // Only the two menu pages have emulation resets; any other page gives an empty list.
    if (page != PageId::Menu1 && page != PageId::Menu2) return result;
    for (const SettingItem& entry : items_) {
        // The EMULATE item is skipped (its emulateIndex is its own valueIndex), so the newly
        // chosen emulation is not overwritten.
        if (entry.page != page || entry.emulateIndex == entry.valueIndex) continue;
        result.emplace_back(entry.valueIndex, entry.emulationReset[static_cast<int>(emulation)]);
    }
    return result;
}

const std::string* SettingCatalogue::itemErrorName(int code) const {
    // Extra codes are checked first, so they win even for codes inside the range.
    for (const auto& extra : extraErrorNames_) {
        if (extra.first == code) return &extra.second;
    }
    if (code < itemErrorFirst_ || code > itemErrorLast_) return nullptr;
    // With itemErrorFirst_ 100, code 103 gives slot 3. A slot past the end of errorNames_ gives
    // nullptr.
    const std::size_t slot = static_cast<std::size_t>(code - itemErrorFirst_);
    if (slot >= errorNames_.size()) return nullptr;
    return &errorNames_[slot];
}

std::string itemErrorText(const SettingCatalogue& catalogue, const SettingItem& item) {
    const std::string* listed = catalogue.itemErrorName(item.itemErrorCode);
    std::string message =
        "The incorrect data was received from the printer\nin the following items. Upload it "
        "again.\n\n";
    message += listed != nullptr ? *listed : item.name;
    message += "\n\nConfirm no print data from other applications, and turn on the printer again.";
    constexpr std::size_t kLimit = 511;  // a 512-byte buffer with its terminator
    // The limit counts bytes, so an over-long item name cuts off the closing sentence.
    if (message.size() > kLimit) message.resize(kLimit);
    return message;
}

}  // namespace panset
