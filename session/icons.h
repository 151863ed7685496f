// The program's message icons: resource numbers of the icon resources and
// the icon argument of every program message. Plain defines so that the
// resource scripts and the C++ code share one list.
#pragma once

#define IDI_PROGRAM 160
#define IDI_PRINTER_ERROR 187
#define IDI_PRINTER_INFORMATION 188
#define IDI_PRINTER_WARNING 189
