/*
 * Builds and drives the setting pages of the tab container. CreateSettingPage allocates a PageData
 * holding the page's layout and passes it through CreateDialogParamA. WM_INITDIALOG stores it in
 * the window's user data, creates the group boxes, labels and lists, and refreshes the page;
 * WM_NCDESTROY frees it. A list change goes through onListChange to the menu or config rules,
 * which update programState().settingValues, and CollectPage copies a page's selections into those
 * values. A single tooltip window is shared, and SetUpTooltips rebuilds it for each new page.
 */
#include "shell/pages_win.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "settings/page_rules.h"
#include "settings/profile.h"
#include "session/program_state.h"
#include "shell/shell_ids.h"

namespace panset {

namespace {

// What a page keeps beside its controls: which page it is and its placed
// items in creation order. Held in the dialog's user data.
struct PageData {
    PageId page;
    PageLayout layout;
};

PageData* pageData(HWND page) {
    return reinterpret_cast<PageData*>(GetWindowLongPtrA(page, GWLP_USERDATA));
}

// The state's own profile wins; the linked program profile is used only when it is null.
PageContext currentContext() {
    ProgramState& state = programState();
    return {state.profile != nullptr ? state.profile : &currentProfile(), panelType(),
            state.firmwareLevel, state.printer.modelCode};
}

const ModelProfile& profileOf() { return *currentContext().profile; }

// Fills a list with the item's list for the values (an emulation selector
// follows the EMULATE byte of its menu) and selects the stored byte; a byte
// outside the list leaves it without selection.
void fillList(HWND list, const SettingItem& item, const SettingValues& v) {
    // The entries come from the catalogue for the current values and panel type, so the same item
    // can show different entries as other bytes change. A null result leaves the list empty.
    const OptionList* options = profileOf().catalogue->optionList(item.valueIndex, v, panelType());
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    if (options == nullptr) return;
    for (const OptionText& text : *options) {
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void selectStored(HWND list, const SettingItem& item, const SettingValues& v) {
    const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    // A valueIndex past the end of the values counts as having no stored byte.
    const int stored =
        static_cast<std::size_t>(item.valueIndex) < v.size() ? v[item.valueIndex] : -1;
    // Any stored byte outside 0..count-1 passes -1, which clears the selection. For example, a
    // byte of 5 in a four-entry list shows nothing.
    SendMessageA(list, CB_SETCURSEL, stored >= 0 && stored < count ? stored : -1, 0);
}

void setItemEnabled(HWND page, const SettingItem& item, bool enabled) {
    EnableWindow(GetDlgItem(page, item.comboId), enabled);
    EnableWindow(GetDlgItem(page, item.labelId), enabled);
}

// RefreshPage: every list rebuilt for the values, the stored bytes selected,
// the page's rules applied.
void refreshPage(HWND page) {
    PageData* data = pageData(page);
    if (data == nullptr) return;
    const SettingValues& v = programState().settingValues;
    const std::vector<const SettingItem*> items = profileOf().catalogue->pageItems(data->page);
    for (const SettingItem* item : items) {
        HWND list = GetDlgItem(page, item->comboId);
        // Fixed lists keep the entries that buildControls gave them; only selector lists are
        // rebuilt.
        if (item->selector != ListSelector::Fixed) fillList(list, *item, v);
        selectStored(list, *item, v);
    }
    const std::vector<ItemState> states = refreshStates(currentContext(), data->page, v);
    // States pair with items by position. The loop stops at the shorter vector, and Keep leaves a
    // control's enabled state untouched.
    for (std::size_t i = 0; i < items.size() && i < states.size(); ++i) {
        if (states[i] == ItemState::Keep) continue;
        setItemEnabled(page, *items[i], states[i] == ItemState::Enabled);
    }
}

std::vector<ListSelection> selectionsOf(HWND page) {
    std::vector<ListSelection> selections;
    PageData* data = pageData(page);
    if (data == nullptr) return selections;
    for (const PlacedItem& placed : data->layout.items) {
        HWND list = GetDlgItem(page, placed.item->comboId);
        // CB_ERR, meaning the list has no selection, is reported as -1.
        const LRESULT selection = SendMessageA(list, CB_GETCURSEL, 0, 0);
        selections.push_back(
            {placed.item->valueIndex, selection == CB_ERR ? -1 : static_cast<int>(selection)});
    }
    return selections;
}

// After a change that leaves the page as it is, the lists that follow
// another list of the page take their state again.
void reapplyFollowers(HWND page, PageId which) {
    const std::vector<ItemState> states =
        refreshStates(currentContext(), which, programState().settingValues);
    const std::vector<const SettingItem*> items = profileOf().catalogue->pageItems(which);
    // Only items that follow other lists on their page are touched. Any state other than Enabled
    // disables them here, Keep included.
    for (std::size_t i = 0; i < items.size() && i < states.size(); ++i) {
        if (followsListsOnItsPage(*items[i])) {
            setItemEnabled(page, *items[i], states[i] == ItemState::Enabled);
        }
    }
}

void handleListChange(HWND page, const PageData& data) {
    SettingValues& v = programState().settingValues;
    const SettingCatalogue& catalogue = *profileOf().catalogue;
    if (data.page == PageId::Menu1 || data.page == PageId::Menu2) {
        const std::vector<ListSelection> selections = selectionsOf(page);
        // Work on a copy so the notice shows before anything is stored.
        SettingValues changed = v;
        // A false result stores the copy and updates only the followers. A true result shows the
        // notice, then stores the copy and refreshes the whole page, rebuilding every selector
        // list for the new values.
        if (!applyMenuChange(catalogue, data.page, selections, changed)) {
            v = changed;
            reapplyFollowers(page, data.page);
            return;
        }
        MessageBoxA(page, kEmulationNotice, profileOf().caption.c_str(),
                    MB_OK | MB_ICONINFORMATION);
        v = changed;
        refreshPage(page);
        return;
    }
    // The Config page changes the values in place. Changes on the other pages are stored only when
    // CollectPage runs.
    if (data.page == PageId::Config) {
        applyConfigChange(catalogue, selectionsOf(page), v);
        reapplyFollowers(page, PageId::Config);
    }
}

// True while a change is handled: the notice's modal loop may deliver the
// list's close-up notification of the same choice, which must not count as
// a second change.
bool g_inChange = false;

void onListChange(HWND page) {
    PageData* data = pageData(page);
    // A change that arrives while another is being handled, or on a page without data, is dropped.
    if (data == nullptr || g_inChange) return;
    g_inChange = true;
    handleListChange(page, *data);
    g_inChange = false;
}

// Dialog units to pixels of the page.
RECT unitsToPixels(HWND page, int x, int y, int width, int height) {
    // MapDialogRect converts using the page's own dialog font. The right and bottom edges are
    // computed as x+width and y+height before mapping.
    RECT rect{x, y, x + width, y + height};
    MapDialogRect(page, &rect);
    return rect;
}

HWND createControl(HWND page, const char* className, const char* text, DWORD style, int id,
                   RECT rect, HFONT font) {
    // The control id travels in the HMENU argument, as Win32 expects for child windows. The font
    // is set without a redraw.
    HWND control = CreateWindowExA(
        0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, page,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(page, GWLP_HINSTANCE)), nullptr);
    if (control != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    return control;
}

void buildControls(HWND page, PageData& data) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(page, WM_GETFONT, 0, 0));
    const SettingValues& v = programState().settingValues;
    // Group boxes get id -1, since nothing looks them up.
    for (const GroupBox& group : data.layout.groups) {
        createControl(page, "BUTTON", group.text.c_str(), BS_GROUPBOX, -1,
                      unitsToPixels(page, group.x, group.y, group.width, group.height), font);
    }
    // Labels first so that the lists alone make the tab order.
    for (const PlacedItem& placed : data.layout.items) {
        // SS_NOTIFY makes the static control take mouse input, which the label tooltips rely on.
        createControl(
            page, "STATIC", placed.item->name.c_str(), SS_LEFT | SS_NOTIFY, placed.item->labelId,
            unitsToPixels(page, placed.labelX, placed.labelY, kLabelWidth, kLabelHeight), font);
    }
    for (const PlacedItem& placed : data.layout.items) {
        DWORD style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
        // keepScrollBar keeps a disabled scroll bar shown even when the list needs none.
        if (placed.keepScrollBar) style |= CBS_DISABLENOSCROLL;
        HWND list = createControl(
            page, "COMBOBOX", "", style, placed.item->comboId,
            unitsToPixels(page, placed.listX, placed.listY, kListWidth, kListDropHeight), font);
        // Selector lists start with their first variant; RefreshPage rebuilds them.
        SettingValues firstVariant = v;
        // The copy's emulation byte is set to 0. For example, with emulateIndex 3 holding 2, the
        // list is first filled as if that byte held 0.
        if (placed.item->emulateIndex >= 0 &&
            static_cast<std::size_t>(placed.item->emulateIndex) < firstVariant.size()) {
            firstVariant[placed.item->emulateIndex] = 0;
        }
        // Only a ByEmulation list whose emulation byte belongs to another item is filled from the
        // copy; every other list uses the real values.
        if (placed.item->selector == ListSelector::ByEmulation &&
            placed.item->emulateIndex != placed.item->valueIndex) {
            fillList(list, *placed.item, firstVariant);
        } else {
            fillList(list, *placed.item, v);
        }
    }
}

INT_PTR CALLBACK pageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* data = reinterpret_cast<PageData*>(lParam);
            // Stored before buildControls and refreshPage, which both find the data through
            // pageData.
            SetWindowLongPtrA(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
            buildControls(page, *data);
            refreshPage(page);
            return FALSE;
        }
        case WM_PAGE_REFRESH:
            refreshPage(page);
            // The result 0 goes in DWLP_MSGRESULT, since the TRUE return only says the message was
            // handled.
            SetWindowLongPtrA(page, DWLP_MSGRESULT, 0);
            return TRUE;
        case WM_COMMAND: {
            const WORD code = HIWORD(wParam);
            // A nonzero lParam marks a notification from a control. Both a selection change and a
            // close-up start the handling.
            if (lParam != 0 && (code == CBN_SELCHANGE || code == CBN_CLOSEUP)) {
                onListChange(page);
                return TRUE;
            }
            return FALSE;
        }
        case WM_NCDESTROY:
            // WM_NCDESTROY is the last message the page gets, so its PageData is freed here.
            // Clearing the user data makes any later pageData call return null.
            delete pageData(page);
            SetWindowLongPtrA(page, GWLP_USERDATA, 0);
            return FALSE;
        default:
            return FALSE;
    }
}

// The one tooltip window for the buttons and the current page's labels; each SetUpTooltips call
// replaces it.
HWND g_tooltip = nullptr;

void addTool(HWND tooltip, HWND owner, HWND control, const std::string& text) {
    if (control == nullptr) return;
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // With TTF_IDISHWND the id is the control's handle, and TTF_SUBCLASS lets the tooltip watch
    // the control's mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>(text.c_str());
    SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// Hidden or disabled lists are skipped when choosing where the focus goes.
bool focusable(HWND list) {
    return list != nullptr && IsWindowVisible(list) && IsWindowEnabled(list);
}

}  // namespace

HWND CreateSettingPage(HWND tabContainer, int index) {
    // An index outside 0..4 creates nothing. The dialog template is IDD_PAGE_FIRST plus the index.
    if (index < 0 || index > 4) return nullptr;
    auto* data = new PageData{static_cast<PageId>(index), {}};
    // The layout is computed before the dialog exists, because WM_INITDIALOG builds the controls
    // from it.
    data->layout = pageLayout(profileOf(), data->page);
    HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(tabContainer, GWLP_HINSTANCE));
    HWND page = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PAGE_FIRST + index), tabContainer,
                                   pageProc, reinterpret_cast<LPARAM>(data));
    if (page == nullptr) delete data;  // WM_INITDIALOG never took it
    return page;
}

// Selections, in layout order, go to collectSelections, which writes them into the program's
// values.
void CollectPage(HWND page) { collectSelections(selectionsOf(page), programState().settingValues); }

HWND PageFirstList(HWND page) {
    PageData* data = pageData(page);
    if (data == nullptr) return nullptr;
    for (const PlacedItem& placed : data->layout.items) {
        HWND list = GetDlgItem(page, placed.item->comboId);
        if (focusable(list)) return list;
    }
    return nullptr;
}

// The same walk as PageFirstList, in reverse, giving the last list that can take the focus.
HWND PageLastList(HWND page) {
    PageData* data = pageData(page);
    if (data == nullptr) return nullptr;
    for (auto it = data->layout.items.rbegin(); it != data->layout.items.rend(); ++it) {
        HWND list = GetDlgItem(page, it->item->comboId);
        if (focusable(list)) return list;
    }
    return nullptr;
}

void SetUpTooltips(HWND mainWindow, HWND tabContainer, HWND page) {
    // Any previous tooltip window is destroyed first, so each call leaves at most one.
    if (g_tooltip != nullptr && IsWindow(g_tooltip)) DestroyWindow(g_tooltip);
    g_tooltip = CreateWindowExA(
        WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, mainWindow, nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(mainWindow, GWLP_HINSTANCE)), nullptr);
    if (g_tooltip == nullptr) return;
    SetWindowPos(g_tooltip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Tips stay up for 30 seconds, and a maximum width of 400 pixels makes long texts wrap over
    // several lines.
    SendMessageA(g_tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(30000, 0));
    SendMessageA(g_tooltip, TTM_SETMAXTIPWIDTH, 0, 400);

    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(mainWindow, GWLP_HINSTANCE));
    // Button tips come from string resources whose ids match the button ids; each text is cut to
    // 255 characters.
    for (int id : {IDC_READING, IDC_DEFAULTING, IDC_TRANSFERRING, IDC_FINISH}) {
        char text[256] = {};
        LoadStringA(instance, static_cast<UINT>(id), text, sizeof text);
        addTool(g_tooltip, tabContainer, GetDlgItem(tabContainer, id), text);
    }
    PageData* data = page != nullptr ? pageData(page) : nullptr;
    // Without a page, or with a page that has no data, only the buttons get tips.
    if (data == nullptr) return;
    for (const PlacedItem& placed : data->layout.items) {
        addTool(g_tooltip, page, GetDlgItem(page, placed.item->labelId), placed.item->tooltip);
    }
}

}  // namespace panset
