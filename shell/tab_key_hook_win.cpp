// The Tab key hook: moves the focus across the tab control, the visible
// page's lists and the tab container's buttons as the routing table says.
#include <windows.h>
#include <commctrl.h>

#include "session/program_state.h"
#include "shell/pages_win.h"
#include "shell/shell_win.h"
#include "shell/startup.h"

namespace panset {

namespace {

// One hook per process. InstallTabKeyHook does nothing while this is set.
HHOOK g_hook = nullptr;

// With Shift, a control that is both the first and the last list, as on a single-list page, counts
// as FirstList. Otherwise LastList wins over FirstList.
HookFocus focusCategory(HWND focus, HookKeys keys) {
    ShellWindows& w = shellWindows();
    if (focus == nullptr) return HookFocus::Elsewhere;
    if (focus == w.tabControl) return HookFocus::TabControl;
    if (focus == w.reading) return HookFocus::ReadingButton;
    HWND page = VisiblePage();
    if (page == nullptr) return HookFocus::Elsewhere;
    const bool first = focus == PageFirstList(page);
    const bool last = focus == PageLastList(page);
    if (keys == HookKeys::Shift && first) return HookFocus::FirstList;
    if (last) return HookFocus::LastList;
    if (first) return HookFocus::FirstList;
    return HookFocus::Elsewhere;
}

// A nonzero lParam makes WM_NEXTDLGCTL treat wParam as the control handle. Returns 1 even for a
// null control, so the Tab is still swallowed.
LRESULT moveFocus(HWND control) {
    if (control != nullptr) {
        SendMessageA(shellWindows().tabContainer, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control),
                     1);
    }
    return 1;
}

LRESULT CALLBACK tabKeyHook(int code, WPARAM wParam, LPARAM lParam) {
    // A negative code must be passed on unprocessed. Any key other than Tab is left alone.
    if (code < 0 || wParam != VK_TAB) return CallNextHookEx(g_hook, code, wParam, lParam);
    // Bit 31 is set on key release. Releases go on to the window without any routing, so each
    // press routes once.
    if ((static_cast<DWORD>(lParam) & 0x80000000u) != 0) return 0;
    // GetKeyState sets the high bit, which makes the result negative, while the key is down.
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const HookKeys keys = ctrl && shift ? HookKeys::CtrlShift
                          : ctrl        ? HookKeys::Ctrl
                          : shift       ? HookKeys::Shift
                                        : HookKeys::None;
    ShellWindows& w = shellWindows();
    const HookAction action = tabKeyAction(keys, focusCategory(GetFocus(), keys));
    switch (action) {
        case HookAction::PassOn:
            return 0;
        case HookAction::PreviousTab:
        case HookAction::NextTab: {
            const int visible = programState().visiblePage;
            // The same 0..4 range that RefreshVisiblePage accepts. Outside it, the Tab is
            // swallowed without moving anything.
            if (visible < 0 || visible > 4) return 1;
            const int current = static_cast<int>(SendMessageA(w.tabControl, TCM_GETCURSEL, 0, 0));
            const int next = adjacentTab(current, action == HookAction::PreviousTab);
            SetFocus(w.tabControl);
            // The page is looked up only after TCM_SETCURFOCUS, and its first list then takes the
            // focus.
            SendMessageA(w.tabControl, TCM_SETCURFOCUS, next, 0);
            HWND page = VisiblePage();
            return moveFocus(page != nullptr ? PageFirstList(page) : nullptr);
        }
        case HookAction::FocusFinish:
            return moveFocus(w.finish);
        case HookAction::FocusTabControl:
            return moveFocus(w.tabControl);
        case HookAction::FocusLastList:
            return moveFocus(VisiblePage() != nullptr ? PageLastList(VisiblePage()) : nullptr);
        case HookAction::FocusFirstList:
            return moveFocus(VisiblePage() != nullptr ? PageFirstList(VisiblePage()) : nullptr);
        case HookAction::FocusReading:
            return moveFocus(w.reading);
    }
    // Reached only for an action value outside the cases above; the key then goes through.
    return 0;
}

}  // namespace

void InstallTabKeyHook() {
    if (g_hook != nullptr) return;
    // A thread hook on the UI thread needs no module handle.
    g_hook = SetWindowsHookExA(WH_KEYBOARD, tabKeyHook, nullptr, GetCurrentThreadId());
}

bool RemoveTabKeyHook() {
    if (g_hook == nullptr) return false;
    // The handle is cleared even if unhooking fails, so a later install starts over.
    const bool removed = UnhookWindowsHookEx(g_hook) != FALSE;
    g_hook = nullptr;
    return removed;
}

void ReinstallTabKeyHook() {
    RemoveTabKeyHook();
    // Remove is harmless when no hook exists, so this also works as a first install.
    InstallTabKeyHook();
}

}  // namespace panset
