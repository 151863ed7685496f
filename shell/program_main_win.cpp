// Program entry of the five programs; the command line is ignored.
#include <windows.h>

#include "shell/shell_win.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    return panset::RunProgram(instance, showCommand);
}
