// The printer selection dialog (190) and the spooler side of the port checks.
#include "shell/printers_win.h"

#include <commctrl.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "printers/port_rules.h"
#include "shell/printers_rc.h"
#include "printers/spooler_win.h"
#include "session/program_state.h"
#include "shell/ui_win.h"

namespace panset {

namespace {

// What dialog 190 ends with.
constexpr INT_PTR kDialogChosen = 1;
// PrinterSelectionDialog maps only these three codes to named outcomes. Any other value
// DialogBoxParamA returns, such as -1 when the dialog cannot be created, becomes NotShown, so the
// codes must stay distinct from that.
constexpr INT_PTR kDialogCancelled = 2;
constexpr INT_PTR kDialogNoModelPrinter = 3;

// Passes the current profile's network port test, the same test RefreshPortState hands to
// ReadSpoolerPrinter, so listed rows and a later refresh classify a port alike.
PortState classifyForProgram(const std::string& portName, DWORD attributes, DWORD status,
                             const char* separatorFile) {
    return ClassifyPort(portName, attributes, status, separatorFile,
                        NetworkPortTestOf(currentProfile()));
}

// What the open dialog keeps: the screen device context used to measure
// texts, the row icons and the records of the last listing.
struct SelectionDialog {
    HDC screen = nullptr;
    HIMAGELIST images = nullptr;
    std::vector<PrinterTarget> listed;
};
// A single global, so its handles belong to whichever dialog is open; releaseDialogResources sets
// them back to null so the next dialog creates them anew.
SelectionDialog g_dialog;

// The image list is detached from the list view before it is destroyed, so the list view holds no
// destroyed handle. The null checks make the second call (endDialog, then WM_DESTROY) do nothing.
void releaseDialogResources(HWND dialog) {
    if (g_dialog.images != nullptr) {
        HWND list = GetDlgItem(dialog, IDC_PRINTER_LIST);
        if (list != nullptr) ListView_SetImageList(list, nullptr, LVSIL_SMALL);
        ImageList_Destroy(g_dialog.images);
        g_dialog.images = nullptr;
    }
    if (g_dialog.screen != nullptr) {
        ReleaseDC(nullptr, g_dialog.screen);
        g_dialog.screen = nullptr;
    }
}

// Width in pixels in the screen context's current font; 0 when there is no context or the
// measurement fails, which leaves widenColumn with nothing to widen.
int measure(const std::string& text) {
    SIZE size{};
    if (g_dialog.screen == nullptr ||
        !GetTextExtentPoint32A(g_dialog.screen, text.c_str(), static_cast<int>(text.size()),
                               &size)) {
        return 0;
    }
    return size.cx;
}

// Only grows the column, so after all rows it is as wide as the widest text measured, e.g. 80 then
// 60 leaves 80.
void widenColumn(HWND list, int column, const std::string& text) {
    const int width = measure(text);
    if (width > ListView_GetColumnWidth(list, column)) ListView_SetColumnWidth(list, column, width);
}

// The header's measured width is the column's starting width; the ANSI message is sent explicitly
// so the char text is read as ANSI in any build.
void insertColumn(HWND list, int column, const char* header) {
    LVCOLUMNA info{};
    info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    info.fmt = LVCFMT_LEFT;
    info.cx = measure(header);
    info.pszText = const_cast<char*>(header);
    info.iSubItem = column;
    SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&info));
}

// Appends the icon; a missing icon still takes its place so that row i
// keeps using image i.
void appendIcon(int icon) {
    HICON handle = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(icon),
                                                 IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    // ImageList_AddIcon copies the icon into the list, so the loaded handle is destroyed once it
    // has been added.
    if (handle != nullptr && ImageList_AddIcon(g_dialog.images, handle) >= 0) {
        DestroyIcon(handle);
        return;
    }
    if (handle != nullptr) DestroyIcon(handle);
    // When loading or adding fails, the count grows by one empty image, e.g. from 2 to 3, so the
    // next row still gets image 3.
    ImageList_SetImageCount(g_dialog.images,
                            static_cast<UINT>(ImageList_GetImageCount(g_dialog.images) + 1));
}

// Fills the list; false when no printer of the model is installed.
bool fillPrinterList(HWND dialog, bool repeated) {
    HWND list = GetDlgItem(dialog, IDC_PRINTER_LIST);
    // On a settings change the old rows, both columns and the image list are removed first. Column
    // 1 is deleted before column 0 so that deleting 0 does not shift the other column's index.
    if (repeated) {
        ListView_DeleteAllItems(list);
        ListView_DeleteColumn(list, 1);
        ListView_DeleteColumn(list, 0);
        if (g_dialog.images != nullptr) {
            ListView_SetImageList(list, nullptr, LVSIL_SMALL);
            ImageList_Destroy(g_dialog.images);
            g_dialog.images = nullptr;
        }
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    // The screen context is taken once and kept across rebuilds; releaseDialogResources gives it
    // back.
    if (g_dialog.screen == nullptr) g_dialog.screen = GetDC(nullptr);

    // The columns exist before any row, so widenColumn compares each text against at least the
    // header width.
    insertColumn(list, 0, "PRINTER NAME");
    insertColumn(list, 1, "PORT");

    const ModelProfile& profile = currentProfile();
    const bool wide = programState().useWideSpooler;
    const std::size_t width = printerFieldWidth(profile);
    const std::vector<EnumeratedPrinter> printers = EnumerateSpoolerPrinters(wide);
    // One record per enumerated printer: record i, list row i and image i correspond, which
    // choosePrinter relies on when it maps the focused row back to its record.
    g_dialog.listed.assign(printers.size(), PrinterTarget{});

    g_dialog.images =
        ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, static_cast<int>(printers.size()), 1);
    ListView_SetImageList(list, g_dialog.images, LVSIL_SMALL);

    bool modelFound = false;
    for (std::size_t i = 0; i < printers.size(); ++i) {
        const EnumeratedPrinter& source = printers[i];
        PrinterTarget& target = g_dialog.listed[i];
        // Printers not of the model keep Ready and their port is never classified; one printer of
        // the model is enough to make the result true.
        target.portState = PortState::Ready;
        target.modelCode = listedModelCode(profile, source.driverName);
        if (target.modelCode != kModelCodeOther) {
            modelFound = true;
            target.portState = classifyForProgram(source.portName, source.attributes, source.status,
                                                  source.separatorFile.c_str());
        }
        appendIcon(printerRowIcon(target));
        // The wide name is filled only when the wide spooler calls are in use; every displayed
        // text is cut to the profile's field width.
        if (wide) target.printerNameWide = fitField(source.printerNameWide, width);
        target.printerName = fitField(source.printerName, width);
        target.portName = fitField(source.portName, width);
        target.driverName = fitField(source.driverName, width);

        LVITEMA row{};
        row.mask = LVIF_TEXT | LVIF_IMAGE;
        row.iItem = static_cast<int>(i);
        row.pszText = const_cast<char*>(target.printerName.c_str());
        row.iImage = static_cast<int>(i);
        // The insert returns the new row's index or -1; the port text is set only on a row that
        // was actually inserted.
        const int index = static_cast<int>(
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row)));
        widenColumn(list, 0, target.printerName);
        if (index >= 0) {
            LVITEMA port{};
            port.iSubItem = 1;
            port.pszText = const_cast<char*>(target.portName.c_str());
            SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&port));
        }
        widenColumn(list, 1, target.portName);
    }

    // The measured text alone leaves no room for the row icon and the cell
    // margins, which would cut the longest name; a column is made at least
    // as wide as the list view needs to show its texts and header whole.
    for (int column = 0; column < 2; ++column) {
        const int measured = ListView_GetColumnWidth(list, column);
        ListView_SetColumnWidth(list, column, LVSCW_AUTOSIZE_USEHEADER);
        // Keeps the larger of the two: measured 150 and autosized 170 gives 170, autosized 130
        // goes back to 150.
        if (ListView_GetColumnWidth(list, column) < measured) {
            ListView_SetColumnWidth(list, column, measured);
        }
    }

    // Full-row selection lets a click on the port cell select the row as well.
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    SetFocus(list);
    SetWindowTextA(dialog, profile.caption.c_str());
    return modelFound;
}

// Reads the job count of the chosen printer; left unchanged when the
// printer cannot be opened or queried.
void readJobCount(PrinterTarget& printer) {
    // Only the queue is taken, so the port class needs no spooler port list.
    PrinterTarget fresh = printer;
    if (ReadSpoolerPrinter(fresh, programState().useWideSpooler, hasLanPortMarker) ==
        SpoolerRead::Done) {
        // Only the job count is taken over; names, model code and port state stay as chosen.
        printer.jobCount = fresh.jobCount;
    }
}

// EndDialog only marks the dialog to close after the handler returns, so the resources are
// released at once rather than on WM_DESTROY.
void endDialog(HWND dialog, INT_PTR result) {
    EndDialog(dialog, result);
    releaseDialogResources(dialog);
}

void choosePrinter(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_PRINTER_LIST);
    // The focused row is used, not the selected one; -1 means no row has the focus.
    const int row = static_cast<int>(
        SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (row < 0 || static_cast<std::size_t>(row) >= g_dialog.listed.size()) {
        // The message box takes the focus, so the control that had it is given it back afterwards.
        HWND focus = GetFocus();
        ShowMessage(MB_OK, kTextNotSelected, IDI_PRINTER_WARNING, MainWindow());
        if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
        return;
    }
    PrinterTarget& printer = programState().printer;
    printer = g_dialog.listed[static_cast<std::size_t>(row)];
    // The model code is worked out again from the stored driver name before the port state is
    // refreshed. The port state is refreshed only for a printer of the model; the job count is
    // read for any printer.
    printer.modelCode = listedModelCode(currentProfile(), printer.driverName);
    if (printer.modelCode != kModelCodeOther) RefreshPortState();
    readJobCount(printer);
    endDialog(dialog, kDialogChosen);
}

INT_PTR CALLBACK selectionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // Without a printer of the model the dialog ends with code 3 before it is used.
            if (!fillPrinterList(dialog, false)) endDialog(dialog, kDialogNoModelPrinter);
            return FALSE;  // the list view has the focus
        case WM_SETTINGCHANGE:
            // A system settings change rebuilds the list from a fresh enumeration and ends the
            // dialog if no printer of the model remains.
            if (!fillPrinterList(dialog, true)) endDialog(dialog, kDialogNoModelPrinter);
            return TRUE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // A double-click on a row acts like the OK button, so both paths go through
            // choosePrinter; a double-click on empty space (iItem -1) is ignored.
            if (header != nullptr && header->idFrom == IDC_PRINTER_LIST &&
                header->code == NM_DBLCLK &&
                reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem >= 0) {
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SELECT_OK, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_SELECT_OK)));
                return TRUE;
            }
            return FALSE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_SELECT_OK:
                // IDOK and IDCANCEL are what the dialog manager sends for Enter and Escape.
                case IDOK:
                    choosePrinter(dialog);
                    return TRUE;
                case IDC_SELECT_CANCEL:
                case IDCANCEL:
                    endDialog(dialog, kDialogCancelled);
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_CLOSE:
            endDialog(dialog, kDialogCancelled);
            return TRUE;
        case WM_DESTROY:
            releaseDialogResources(dialog);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

// A null name gives false without asking the spooler.
bool IsNetworkPort(const char* portName) {
    return portName != nullptr &&
           IsSpoolerNetworkPort(portName, currentProfile().lan.networkPortMonitor);
}

SelectionEnd PrinterSelectionDialog(HWND owner) {
    switch (DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_PRINTER_SELECTION),
                            owner, selectionProc, 0)) {
        case kDialogChosen:
            return SelectionEnd::Chosen;
        case kDialogCancelled:
            return SelectionEnd::Cancelled;
        case kDialogNoModelPrinter:
            return SelectionEnd::NoModelPrinter;
        default:
            return SelectionEnd::NotShown;
    }
}

// Works on a copy so that only the job count and port state reach the chosen printer, and only
// after Done or NotOpened. The result is returned in every case for decideReadiness.
SpoolerRead RefreshPortState() {
    PrinterTarget& printer = programState().printer;
    // The names stay as chosen; only the queue and the port class change.
    PrinterTarget fresh = printer;
    const SpoolerRead result = ReadSpoolerPrinter(fresh, programState().useWideSpooler,
                                                  NetworkPortTestOf(currentProfile()));
    if (result == SpoolerRead::Done || result == SpoolerRead::NotOpened) {
        printer.jobCount = fresh.jobCount;
        printer.portState = fresh.portState;
    }
    return result;
}

Readiness CheckPrinterReady() {
    // The refresh comes first so the decision sees the current queue and port class; a message is
    // shown only when the decision carries text.
    const SpoolerRead refresh = RefreshPortState();
    const ReadinessDecision decision = decideReadiness(refresh, programState().printer);
    if (decision.message.text != nullptr) {
        ShowMessage(MB_OK, decision.message.text, decision.message.icon, MainWindow());
    }
    return decision.result;
}

}  // namespace panset
