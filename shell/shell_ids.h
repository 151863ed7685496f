// Resource and control identifiers of the shell. Plain defines so that the
// resource scripts and the C++ code share one list.
#pragma once

// Icons: the message icons, then the animation frames and panel types
#include "session/icons.h"
#define IDI_FRAME_2 211
#define IDI_FRAME_3 213
#define IDI_FRAME_4 214
#define IDI_FRAME_5 215
#define IDI_FRAME_1 216
#define IDI_PANEL_LED 219
#define IDI_PANEL_LCD 220

// Page dialogs 163 (MENU1) to 167 (CONFIG)
#define IDD_PAGE_FIRST 163
#define IDD_TAB_CONTAINER 169
#define IDM_MAIN_MENU 170
#define IDA_MAIN_ACCELERATORS 182
#define IDD_BUSY_NOTICE 183
#define IDD_PRINT_FINISHED 192
#define IDD_PANEL_TYPE 218

// Tab container controls; the button numbers are also their tooltip strings
#define IDC_TRANSFERRING 1050
#define IDC_FINISH 1051
#define IDC_DEFAULTING 1052
#define IDC_READING 1053
#define IDC_BUSY_TEXT 1054
#define IDC_FINISHED_ICON 1059
#define IDC_FINISHED_OK 1060
#define IDC_TAB 1061

// Panel-type radio buttons (PANSETB1 and PANSETA1 number them 1291/1292)
#define IDC_PANEL_LED 1691
#define IDC_PANEL_LCD 1692
#define IDC_PANEL_LED_OLDER 1291
#define IDC_PANEL_LCD_OLDER 1292

// Menu commands
#define IDM_FINISH 40001
#define IDM_READING 40002
#define IDM_FILE_READING 40003
#define IDM_SAVING 40004
#define IDM_TRANSFERRING 40005
#define IDM_DEFAULTING 40006
#define IDM_HELP 40008
#define IDM_VERSION 40009
#define IDM_LIST_PRINTING 40020
#define IDM_NOTHING 40023
#define IDM_FACTORY_INITIALIZING 40024
