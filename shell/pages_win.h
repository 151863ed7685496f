// The five setting pages (dialogs 163 to 167): drop-down lists built from the
// catalogue, RefreshPage (the page's own message), CollectPage and the
// tooltips.
#pragma once

#include <windows.h>

namespace panset {

// Sent to a page: RefreshPage, its lists reloaded from the current values.
// A message of the program's own range, which the dialog manager never uses.
constexpr UINT WM_PAGE_REFRESH = WM_APP + 1;

// Creates page `index` (0 MENU1 ... 4 CONFIG) as a modeless child dialog of
// the tab container, fills its lists and shows the current values. Null when
// the dialog cannot be created.
HWND CreateSettingPage(HWND tabContainer, int index);

// Stores the selection of every list of the page into the current values.
void CollectPage(HWND page);

// The first and the last list of the page that can take the focus now.
HWND PageFirstList(HWND page);
HWND PageLastList(HWND page);

// Re-creates the tooltip window for the tab container's buttons and the
// labels of `page`.
void SetUpTooltips(HWND mainWindow, HWND tabContainer, HWND page);

}  // namespace panset
