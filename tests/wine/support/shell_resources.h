// Reading a program's menu and accelerator resources from its image file.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wtest {

struct MenuEntry {
    std::string popup;
    std::string text;  // "" for a separator
    UINT command;
};
// Menu 170 of the program, popup by popup, in order.
std::vector<MenuEntry> programMenu(const std::string& exe);
// Checks menu 170 of the program entry by entry against `expected`; a
// command of 0 in `expected` is not compared (separators).
void checkProgramMenu(const std::string& exe, const std::vector<MenuEntry>& expected);

struct Accelerator {
    BYTE flags;  // FVIRTKEY | FALT | FCONTROL ...
    WORD key;
    WORD command;
};
std::vector<Accelerator> programAccelerators(const std::string& exe);

}  // namespace wtest
