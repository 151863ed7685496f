// The setting pages without windows: where every list and label sits, which
// lists are enabled for the current values, and what a change or a collect
// does to SettingValues. The page dialogs (shell/pages_win.cpp) only draw this.
#pragma once

#include <string>
#include <vector>

#include "settings/catalogue.h"
#include "settings/profile.h"

namespace panset {

// Page geometry in dialog units.
struct PlacedItem {
    const SettingItem* item;
    int labelX, labelY;  // label 40 x 8
    int listX, listY;    // list 65 wide
    bool keepScrollBar;  // the scroll bar stays shown (disabled) when all entries fit
};

struct GroupBox {
    std::string text;
    int x, y, width, height;
};

struct PageLayout {
    int width = 0;
    int height = 0;
    // In creation order, which is the keyboard tab order.
    std::vector<PlacedItem> items;
    std::vector<GroupBox> groups;
};

constexpr int kLabelWidth = 40;
constexpr int kLabelHeight = 8;
constexpr int kListWidth = 65;
constexpr int kListHeight = 12;       // the closed list's height
constexpr int kListDropHeight = 100;  // with its drop-down open
constexpr int kRowPitch = 13;

PageLayout pageLayout(const ModelProfile& profile, PageId page);

// The state a list (and its label) takes on RefreshPage. Keep leaves the
// control as it is: a list the firmware rules only ever disable.
enum class ItemState { Enabled, Disabled, Keep };

struct PageContext {
    const ModelProfile* profile;
    PanelType panel;
    int firmwareLevel;
    int modelCode;  // of the chosen printer
};

// The state of every item of `page` for the values `v`, in pageItems order.
std::vector<ItemState> refreshStates(const PageContext& context, PageId page,
                                     const SettingValues& v);

// Whether a change of another list on the item's own page can enable or
// disable it while the page stays as it is: its rule reads the page length
// of its menu, or (on the CONFIG page) a CONFIG value.
bool followsListsOnItsPage(const SettingItem& item);

// The selection of one list on the page; -1 when the list has none.
struct ListSelection {
    int valueIndex;
    int selection;
};

// Stores the selections into `v`. A list without a selection keeps the
// stored byte, so a value the list cannot show is never replaced by 255.
void collectSelections(const std::vector<ListSelection>& selections, SettingValues& v);

// A change on a menu page. When EMULATE still shows the stored emulation the
// page's selections are stored and false is returned. Otherwise the new
// emulation is stored, the rest of the menu takes the emulation's reset
// values and true is returned (the page shows its notice and rebuilds).
bool applyMenuChange(const SettingCatalogue& catalogue, PageId page,
                     const std::vector<ListSelection>& selections, SettingValues& v);

// A change on the CONFIG page stores TEAROFF and CUTLOAD only.
void applyConfigChange(const SettingCatalogue& catalogue,
                       const std::vector<ListSelection>& selections, SettingValues& v);

// The notice shown when EMULATE changes on a menu page.
extern const char* const kEmulationNotice;

}  // namespace panset
