// Resource identifiers of the printer selection dialog. Plain defines so
// that the resource script and the C++ code share one list.
#pragma once

#define IDD_PRINTER_SELECTION 190
#define IDC_SELECT_OK 1055
#define IDC_SELECT_CANCEL 1056
#define IDC_PRINTER_LIST 1057
#define IDC_SELECT_ICON 1058
