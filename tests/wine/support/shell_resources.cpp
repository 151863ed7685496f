/*
 * Reads a program's menu and accelerator table from its exe without running it. programMenu
 * flattens the menu into entries of popup text, item text and command id. checkProgramMenu
 * compares that flattened list, in order, with an expected one.
 */
#include "support/shell_resources.h"

#include "tools/driver/wine_test.h"

namespace wtest {

std::vector<MenuEntry> programMenu(const std::string& exe) {
    std::vector<MenuEntry> entries;
    // LOAD_LIBRARY_AS_DATAFILE maps the image for its resources only, so none of its code runs. A
    // missing exe gives an empty list.
    HMODULE image = LoadLibraryExA((binFolder() + exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (image == nullptr) return entries;
    HMENU menu = LoadMenuA(image, MAKEINTRESOURCEA(170));
    if (menu != nullptr) {
        // Only two levels are walked. Each top-level text is paired with every item of its
        // submenu, and a top item with no submenu adds no entry.
        for (int p = 0; p < GetMenuItemCount(menu); ++p) {
            char popupText[128] = {};
            GetMenuStringA(menu, p, popupText, sizeof popupText, MF_BYPOSITION);
            HMENU popup = GetSubMenu(menu, p);
            for (int i = 0; popup != nullptr && i < GetMenuItemCount(popup); ++i) {
                char text[128] = {};
                GetMenuStringA(popup, i, text, sizeof text, MF_BYPOSITION);
                entries.push_back({popupText, text, GetMenuItemID(popup, i)});
            }
        }
        DestroyMenu(menu);
    }
    FreeLibrary(image);
    return entries;
}

std::vector<Accelerator> programAccelerators(const std::string& exe) {
    std::vector<Accelerator> result;
    HMODULE image = LoadLibraryExA((binFolder() + exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (image == nullptr) return result;
    HACCEL table = LoadAcceleratorsA(image, MAKEINTRESOURCEA(182));
    if (table != nullptr) {
        // The first call, with no buffer, returns the entry count; the second call copies that
        // many entries.
        const int count = CopyAcceleratorTableA(table, nullptr, 0);
        std::vector<ACCEL> entries(count > 0 ? count : 0);
        if (count > 0) CopyAcceleratorTableA(table, entries.data(), count);
        for (const ACCEL& entry : entries) {
            result.push_back({static_cast<BYTE>(entry.fVirt & ~0x80), entry.key, entry.cmd});
        }
        DestroyAcceleratorTable(table);
    }
    FreeLibrary(image);
    return result;
}

void checkProgramMenu(const std::string& exe, const std::vector<MenuEntry>& expected) {
    const std::vector<MenuEntry> menu = programMenu(exe);
    // A size mismatch is recorded, and the shared leading entries are still compared one by one.
    WCHECK_EQ(menu.size(), expected.size());
    for (std::size_t i = 0; i < menu.size() && i < expected.size(); ++i) {
        WCHECK_EQ(menu[i].popup, expected[i].popup);
        WCHECK_EQ(menu[i].text, expected[i].text);
        // An expected command of 0 means only the popup and item texts are checked for that entry.
        if (expected[i].command != 0) WCHECK_EQ(menu[i].command, expected[i].command);
    }
}

}  // namespace wtest
