// Driving the printer selection dialog (190) of a running program from a
// test: find it, read its rows, check the icon a row shows, focus a row,
// press OK or Cancel, and answer the program's message boxes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wtest {

constexpr int kSelectionOk = 1055;
constexpr int kSelectionCancel = 1056;
constexpr int kSelectionList = 1057;

// The program's refusals of a printer it cannot use.
namespace refusal {
inline const std::string kOtherModel =
    "The selected printer is not corresponding to PANSET. Select another printer";
inline const std::string kFilePort =
    "The FILE is selected as output.\n\nOpen the printer property and change the out put to the "
    "local port, and click OK,\n select the printer to be connected to the local port";
inline const std::string kBidiOff =
    "The bi-directional function of printer is invalid.\n\nOpen the printer property, change "
    "the bi-directional check and click OK,\nor select the printer connected to the local port";
inline const std::string kOffline =
    "Printer is off line.\n\nOpen the printer folder, uncheck the offline, and click OK,\nor "
    "confirm the connected printer";
inline const std::string kSeparator =
    "Separating page is set.\n\nOpen the printer property, uncheck the separating page "
    "setting, and click OK,\nor select the printer connected to another local port";
inline const std::string kUnsupported =
    "The output port of the selected printer is not corresponding to PANSET.\n\nOpen the "
    "Printer property, change the port to local port, and click OK,\nor select the printer "
    "connected to the local port";
}  // namespace refusal

// A visible dialog of the process that has the control, or null after the
// time-out; for the static text 0xFFFF, a message box (not the selection
// dialog, which has one too).
HWND waitDialogWithControl(DWORD processId, int control, DWORD timeoutMs);

// The selection dialog of the process: a dialog with the printer list.
HWND waitSelectionDialog(DWORD processId, DWORD timeoutMs);

// A program message box (a dialog with the static text 0xFFFF) of the
// process, or null after the time-out.
HWND waitProgramMessage(DWORD processId, DWORD timeoutMs);
// Presses the message box's button (IDOK, IDABORT ...) and waits until the
// box is gone.
bool answerMessage(HWND box, int button);

struct PrinterRow {
    std::string name;
    std::string port;
    int image = -1;
};
std::vector<PrinterRow> listRows(HWND dialog);
int findRow(const std::vector<PrinterRow>& rows, const std::string& name);
// Waits until a row of that name is listed.
bool waitUntilListed(HWND dialog, const std::string& name, DWORD timeoutMs);
// Number of columns (header items) of the printer list.
int columnCount(HWND dialog);

// Which of `icons` (resource numbers of `program`) the row shows, judged
// on the screen against the icons drawn the way a 16-colour 16x16 image
// list draws them; 0 when none matches.
int rowIcon(HWND dialog, int row, const std::string& program, const std::vector<int>& icons);
// Checks that the row of the printer `name` shows the icon `expected` among
// 160, 187 and 188 (usable, other model, unusable); prints what it shows
// when it differs.
void checkRowIcon(HWND dialog, int row, const std::string& program, const std::string& name,
                  int expected);

int columnWidth(HWND dialog, int column);
// True when the column shows its header and every cell whole: it is at
// least as wide as the list view's own fit (asked, then undone).
bool columnShowsTextsWhole(HWND dialog, int column);
// Width of a text in the screen's font, as the dialog measures its columns.
int screenTextWidth(const std::string& text);

// Gives the row the focus (and the selection), or takes the focus from
// every row when `row` is -1.
void focusRow(HWND dialog, int row);
int focusedRow(HWND dialog);
// Double-clicks the row the way the mouse does.
void doubleClickRow(HWND dialog, int row);
// Posts the button click (the dialog may open a modal box in reply).
void pressButton(HWND dialog, int control);

}  // namespace wtest
