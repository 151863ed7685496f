// The printer selection dialog (190) and the spooler side of the port checks.
#include "printers/printers_win.h"

#include <commctrl.h>
#include <winspool.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "printers/port_rules.h"
#include "printers/printers_rc.h"
#include "session/program_state.h"
#include "shell/ui_win.h"

namespace panset {

namespace {

// Each subkey under this key is one LPR port name; lprPortNames reads them afresh on every call.
const char kLprPortsKey[] = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\LPR Port\\Ports";

// The spooler never asks for more than a few rounds of a growing buffer; a
// bound keeps a spooler that keeps changing its answer from looping forever.
constexpr int kMaxBufferRounds = 8;

// A zero-filled buffer from calloc, released on every way out.
class Buffer {
  public:
    Buffer() = default;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() { std::free(data_); }
    // Replaces the buffer by a zero-filled one of `size` bytes; false when
    // there is no memory.
    bool allocate(DWORD size) {
        std::free(data_);
        // Asking calloc for one byte when size is 0 keeps data non-null, so allocate(0) succeeds
        // with size() 0; the old block is freed first, so its contents never survive.
        data_ = static_cast<BYTE*>(std::calloc(size > 0 ? size : 1, 1));
        size_ = data_ != nullptr ? size : 0;
        return data_ != nullptr;
    }
    BYTE* data() const { return data_; }
    DWORD size() const { return size_; }

  private:
    BYTE* data_ = nullptr;
    DWORD size_ = 0;
};

// An open spooler printer, closed on every way out.
class PrinterHandle {
  public:
    PrinterHandle() = default;
    PrinterHandle(const PrinterHandle&) = delete;
    PrinterHandle& operator=(const PrinterHandle&) = delete;
    ~PrinterHandle() {
        if (handle_ != nullptr) ClosePrinter(handle_);
    }
    // Opens by the wide name with the wide spooler calls, else by the
    // narrow name; no defaults.
    bool open(const PrinterTarget& printer, bool wide) {
        if (wide) {
            // The name is copied because OpenPrinter takes a non-const pointer; success needs both
            // a TRUE result and a non-null handle.
            std::wstring name = printer.printerNameWide;
            return OpenPrinterW(&name[0], &handle_, nullptr) != FALSE && handle_ != nullptr;
        }
        std::string name = printer.printerName;
        return OpenPrinterA(&name[0], &handle_, nullptr) != FALSE && handle_ != nullptr;
    }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_ = nullptr;
};

// Level-2 information of an open printer: 0 read, 2 not readable, 4 no memory.
int readPrinterInfo(HANDLE printer, Buffer& buffer) {
    DWORD needed = 0;
    // This first call with no buffer only asks for the needed size; its failure is expected.
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    // A size smaller than the structure counts as unreadable (2), the same code as a failing
    // second call; the codes match SpoolerRead's values.
    if (needed < sizeof(PRINTER_INFO_2A)) return 2;
    if (!buffer.allocate(needed)) return 4;
    if (!GetPrinterA(printer, 2, buffer.data(), buffer.size(), &needed)) return 2;
    return 0;
}

std::string narrow(const char* text) { return text != nullptr ? text : ""; }

std::string narrow(const wchar_t* text) {
    if (text == nullptr || text[0] == L'\0') return "";
    // With length -1 the size includes the terminator, so L"HP" gives 3 and the result is trimmed
    // back to 2 characters.
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return "";
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &result[0], size, nullptr, nullptr);
    result.resize(static_cast<std::size_t>(size - 1));
    return result;
}

// One enumerated printer with every text in the ANSI code page.
struct EnumeratedPrinter {
    std::string serverName, printerName, shareName, portName, driverName, comment, location,
        separatorFile, printProcessor, dataType, parameters;
    std::wstring printerNameWide;
    DWORD attributes = 0;
    DWORD status = 0;
};

// Serves both PRINTER_INFO_2A and PRINTER_INFO_2W records through the char and wchar_t overloads
// of narrow; a null field becomes an empty string.
template <typename Info>
void copyRecord(const Info& info, EnumeratedPrinter& out) {
    out.serverName = narrow(info.pServerName);
    out.printerName = narrow(info.pPrinterName);
    out.shareName = narrow(info.pShareName);
    out.portName = narrow(info.pPortName);
    out.driverName = narrow(info.pDriverName);
    out.comment = narrow(info.pComment);
    out.location = narrow(info.pLocation);
    out.separatorFile = narrow(info.pSepFile);
    out.printProcessor = narrow(info.pPrintProcessor);
    out.dataType = narrow(info.pDatatype);
    out.parameters = narrow(info.pParameters);
    out.attributes = info.Attributes;
    out.status = info.Status;
}

// Calls `enumerate(buffer, size, &needed, &count)` with a buffer grown to
// what the spooler asks for; false when it fails for another reason or
// there is no memory.
template <typename Enumerate>
bool enumerateGrowing(Buffer& buffer, DWORD& count, Enumerate enumerate) {
    DWORD needed = 0;
    count = 0;
    // Success of the first call with no buffer means there was nothing to return; the buffer stays
    // empty and callers see its null data.
    if (enumerate(nullptr, 0, &needed, &count)) return true;
    for (int round = 0; round < kMaxBufferRounds; ++round) {
        // Growing stops on any error other than a short buffer, or when the asked size is no
        // larger than the buffer held, so a spooler repeating one size cannot loop; needed 1200
        // gives one 1200-byte retry, and a later ask for 1500 another.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size()) return false;
        if (!buffer.allocate(needed)) return false;
        // The count is reset before each call so that a failed call leaves no stale record count.
        count = 0;
        if (enumerate(buffer.data(), buffer.size(), &needed, &count)) return true;
    }
    return false;
}

std::vector<EnumeratedPrinter> enumeratePrinters(bool wide) {
    std::vector<EnumeratedPrinter> result;
    // Local printers and printer connections at level 2, so port, driver, attributes, status and
    // separator file arrive together.
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    Buffer buffer;
    DWORD count = 0;
    if (wide) {
        const bool done = enumerateGrowing(
            buffer, count, [&](BYTE* data, DWORD size, DWORD* needed, DWORD* returned) {
                return EnumPrintersW(flags, nullptr, 2, data, size, needed, returned) != FALSE;
            });
        // Null data here means the first sizing call succeeded with no printers, so the list stays
        // empty.
        if (!done || buffer.data() == nullptr) return result;
        const auto* records = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
        result.resize(count);
        for (DWORD i = 0; i < count; ++i) {
            copyRecord(records[i], result[i]);
            if (records[i].pPrinterName != nullptr) {
                // The wide name is kept unconverted next to the narrowed copy, because
                // PrinterHandle::open passes it to OpenPrinterW in wide mode.
                result[i].printerNameWide = records[i].pPrinterName;
            }
        }
    } else {
        const bool done = enumerateGrowing(
            buffer, count, [&](BYTE* data, DWORD size, DWORD* needed, DWORD* returned) {
                return EnumPrintersA(flags, nullptr, 2, data, size, needed, returned) != FALSE;
            });
        if (!done || buffer.data() == nullptr) return result;
        const auto* records = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
        result.resize(count);
        // In ANSI mode printerNameWide stays empty.
        for (DWORD i = 0; i < count; ++i) copyRecord(records[i], result[i]);
    }
    return result;
}

std::vector<std::string> lprPortNames() {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kLprPortsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return names;
    }
    // Enumeration stops at the first failure, including the end-of-list result, so names past an
    // unreadable subkey are not returned.
    for (DWORD index = 0;; ++index) {
        char name[260] = {};
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        // The length comes back without the terminator; the clamp keeps the copy inside the
        // 260-byte buffer.
        names.emplace_back(name, length < sizeof name ? length : sizeof name - 1);
    }
    RegCloseKey(key);
    return names;
}

PortState classifyForProgram(const std::string& portName, DWORD attributes, DWORD status,
                             const char* separatorFile) {
    // The profile picks the network test: the spooler query when it names a port monitor,
    // otherwise the ':lp' name test.
    if (asksSpoolerForNetworkPort(currentProfile())) {
        return ClassifyPort(portName, attributes, status, separatorFile,
                            [](const std::string& port) { return IsNetworkPort(port.c_str()); });
    }
    return ClassifyPort(portName, attributes, status, separatorFile, hasLanPortMarker);
}

// What the open dialog keeps: the screen device context used to measure
// texts, the row icons and the records of the last listing.
struct SelectionDialog {
    HDC screen = nullptr;
    HIMAGELIST images = nullptr;
    std::vector<PrinterTarget> listed;
};
// One shared instance serves the modal dialog; listed[i] belongs to list row i and to image i.
SelectionDialog g_dialog;

void releaseDialogResources(HWND dialog) {
    // The image list is detached from the list view before it is destroyed, and each pointer is
    // nulled, so a second call after endDialog finds nothing to release.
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

// Width in pixels with the screen context's current font; 0 when there is no context or measuring
// fails.
int measure(const std::string& text) {
    SIZE size{};
    if (g_dialog.screen == nullptr ||
        !GetTextExtentPoint32A(g_dialog.screen, text.c_str(), static_cast<int>(text.size()),
                               &size)) {
        return 0;
    }
    return size.cx;
}

void widenColumn(HWND list, int column, const std::string& text) {
    const int width = measure(text);
    // Columns only grow, so after the loop each is as wide as its longest measured text.
    if (width > ListView_GetColumnWidth(list, column)) ListView_SetColumnWidth(list, column, width);
}

void insertColumn(HWND list, int column, const char* header) {
    LVCOLUMNA info{};
    info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    info.fmt = LVCFMT_LEFT;
    // A column starts as wide as its header text; widenColumn grows it row by row.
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
    if (handle != nullptr && ImageList_AddIcon(g_dialog.images, handle) >= 0) {
        DestroyIcon(handle);
        return;
    }
    if (handle != nullptr) DestroyIcon(handle);
    // Raising the count by one leaves an empty slot, keeping later image indices aligned with
    // their rows.
    ImageList_SetImageCount(g_dialog.images,
                            static_cast<UINT>(ImageList_GetImageCount(g_dialog.images) + 1));
}

// Fills the list; false when no printer of the model is installed.
bool fillPrinterList(HWND dialog, bool repeated) {
    HWND list = GetDlgItem(dialog, IDC_PRINTER_LIST);
    // On a refill the old rows, both columns (higher index first, so index 0 stays valid) and the
    // image list are removed before being built again.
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
    // The screen context is obtained once and kept across refills until releaseDialogResources.
    if (g_dialog.screen == nullptr) g_dialog.screen = GetDC(nullptr);

    insertColumn(list, 0, "PRINTER NAME");
    insertColumn(list, 1, "PORT");

    const ModelProfile& profile = currentProfile();
    const bool wide = programState().useWideSpooler;
    const std::size_t width = printerFieldWidth(profile);
    const std::vector<EnumeratedPrinter> printers = enumeratePrinters(wide);
    // Records are reset to one default entry per enumerated printer, so nothing from the previous
    // listing survives a refill.
    g_dialog.listed.assign(printers.size(), PrinterTarget{});

    g_dialog.images =
        ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, static_cast<int>(printers.size()), 1);
    ListView_SetImageList(list, g_dialog.images, LVSIL_SMALL);

    bool modelFound = false;
    for (std::size_t i = 0; i < printers.size(); ++i) {
        const EnumeratedPrinter& source = printers[i];
        PrinterTarget& target = g_dialog.listed[i];
        // Printers of another model keep Ready and are never classified; their Other code alone
        // gives them the error icon.
        target.portState = PortState::Ready;
        target.modelCode = modelCodeForDriver(profile, source.driverName);
        if (target.modelCode == kModelCodeUndecided) {
            target.modelCode = kModelCodeOther;
        } else {
            // A single printer with a known model code keeps the dialog open.
            modelFound = true;
            target.portState = classifyForProgram(source.portName, source.attributes, source.status,
                                                  source.separatorFile.c_str());
        }
        // Icons are appended in row order, so image i matches the row i inserted below.
        appendIcon(printerRowIcon(target));
        // Every copied text is cut to the profile's field width, 259 characters in a 260-unit
        // field.
        if (wide) target.printerNameWide = fitField(source.printerNameWide, width);
        target.printerName = fitField(source.printerName, width);
        target.portName = fitField(source.portName, width);
        target.driverName = fitField(source.driverName, width);

        LVITEMA row{};
        row.mask = LVIF_TEXT | LVIF_IMAGE;
        row.iItem = static_cast<int>(i);
        row.pszText = const_cast<char*>(target.printerName.c_str());
        row.iImage = static_cast<int>(i);
        const int index = static_cast<int>(
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row)));
        widenColumn(list, 0, target.printerName);
        // The port text is set only when the row was inserted, since LVM_INSERTITEM returns -1 on
        // failure.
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
        // When autosizing yields less than the measured width, the measured width is restored, so
        // each column ends at the larger of the two.
        const int measured = ListView_GetColumnWidth(list, column);
        ListView_SetColumnWidth(list, column, LVSCW_AUTOSIZE_USEHEADER);
        if (ListView_GetColumnWidth(list, column) < measured) {
            ListView_SetColumnWidth(list, column, measured);
        }
    }

    ListView_SetExtendedListViewStyleEx(list, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    SetFocus(list);
    SetWindowTextA(dialog, profile.caption.c_str());
    // False makes WM_INITDIALOG and WM_SETTINGCHANGE end the dialog with result 3.
    return modelFound;
}

// Reads the job count of the chosen printer; left unchanged when the
// printer cannot be opened or queried.
void readJobCount(PrinterTarget& printer) {
    PrinterHandle handle;
    if (!handle.open(printer, programState().useWideSpooler)) return;
    Buffer buffer;
    if (readPrinterInfo(handle.get(), buffer) != 0) return;
    // cJobs is read through the ANSI structure because readPrinterInfo always calls GetPrinterA,
    // even in wide mode.
    printer.jobCount = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data())->cJobs;
}

void endDialog(HWND dialog, INT_PTR result) {
    // EndDialog only marks the dialog to end, so the resources are released while the window still
    // exists.
    EndDialog(dialog, result);
    releaseDialogResources(dialog);
}

void choosePrinter(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_PRINTER_LIST);
    const int row = static_cast<int>(
        SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    // A missing or out-of-range row keeps the dialog open; focus is put back because the message
    // box takes it.
    if (row < 0 || static_cast<std::size_t>(row) >= g_dialog.listed.size()) {
        HWND focus = GetFocus();
        ShowMessage(MB_OK, kTextNotSelected, IDI_PRINTER_WARNING, 0, MainWindow());
        if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
        return;
    }
    PrinterTarget& printer = programState().printer;
    // The listed record is copied into the program's printer first, because RefreshPortState reads
    // and updates programState().printer.
    printer = g_dialog.listed[static_cast<std::size_t>(row)];
    // The model code is derived again from the driver; for a known model RefreshPortState rereads
    // port state and job count, and its result is not checked here.
    printer.modelCode = modelCodeForDriver(currentProfile(), printer.driverName);
    if (printer.modelCode != kModelCodeUndecided) {
        RefreshPortState();
    } else {
        printer.modelCode = kModelCodeOther;
    }
    // The job count is read again in both cases; a printer that cannot be opened keeps the listed
    // record's value.
    readJobCount(printer);
    // Result 1 means a printer was chosen; 2 comes from Cancel or close, and 3 from finding no
    // printer of the model.
    endDialog(dialog, 1);
}

INT_PTR CALLBACK selectionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            if (!fillPrinterList(dialog, false)) endDialog(dialog, 3);
            return FALSE;  // the list view has the focus
        // A system setting change rebuilds the whole listing, dropping the current focus and
        // selection.
        case WM_SETTINGCHANGE:
            if (!fillPrinterList(dialog, true)) endDialog(dialog, 3);
            return TRUE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // A double-click on a row becomes an OK click and takes the same choosePrinter path; a
            // double-click on empty space has iItem -1 and is ignored.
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
                case IDOK:
                    choosePrinter(dialog);
                    return TRUE;
                case IDC_SELECT_CANCEL:
                case IDCANCEL:
                    endDialog(dialog, 2);
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_CLOSE:
            endDialog(dialog, 2);
            return TRUE;
        case WM_DESTROY:
            // Releasing here covers a dialog destroyed without endDialog; after endDialog there is
            // nothing left to release.
            releaseDialogResources(dialog);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

// Reads the registry on every call and compares names exactly, case included; a null name never
// matches.
bool IsLprPort(const char* portName) {
    if (portName == nullptr) return false;
    for (const std::string& name : lprPortNames()) {
        if (name == portName) return true;
    }
    return false;
}

bool IsNetworkPort(const char* portName) {
    if (portName == nullptr) return false;
    Buffer buffer;
    DWORD count = 0;
    // Level-2 port records give each port's name and its monitor description for isNetworkPortIn.
    const bool done =
        enumerateGrowing(buffer, count, [](BYTE* data, DWORD size, DWORD* needed, DWORD* returned) {
            return EnumPortsA(nullptr, 2, data, size, needed, returned) != FALSE;
        });
    if (!done || buffer.data() == nullptr) return false;
    const auto* records = reinterpret_cast<const PORT_INFO_2A*>(buffer.data());
    std::vector<SpoolerPort> ports;
    for (DWORD i = 0; i < count; ++i) {
        ports.push_back({narrow(records[i].pPortName), narrow(records[i].pDescription)});
    }
    // The LPR names and the profile's monitor description are fetched on every call;
    // isNetworkPortIn applies the rule.
    return isNetworkPortIn(portName, ports, lprPortNames(), currentProfile().networkPortMonitor);
}

INT_PTR PrinterSelectionDialog(HWND owner) {
    // Returns the result passed to endDialog (1, 2 or 3), or what DialogBoxParamA returns when the
    // dialog cannot be created.
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_PRINTER_SELECTION),
                           owner, selectionProc, 0);
}

int RefreshPortState() {
    PrinterTarget& printer = programState().printer;
    PrinterHandle handle;
    // A printer that cannot be opened is marked Unsupported and reported as 1, the value of
    // SpoolerRead::NotOpened.
    if (!handle.open(printer, programState().useWideSpooler)) {
        printer.portState = PortState::Unsupported;
        return 1;
    }
    Buffer buffer;
    const int read = readPrinterInfo(handle.get(), buffer);
    // After a failed read (2 or 4) the port state and job count keep their previous values.
    if (read != 0) return read;
    const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    printer.jobCount = info->cJobs;
    // The narrow port name and the ANSI fields are used in both modes, since the information comes
    // from GetPrinterA.
    printer.portState =
        classifyForProgram(narrow(info->pPortName), info->Attributes, info->Status, info->pSepFile);
    return 0;
}

Readiness CheckPrinterReady() {
    // Any message is shown before the result is returned, so the caller acts only after the user
    // has seen it.
    const int refresh = RefreshPortState();
    const ReadinessDecision decision = decideReadiness(refresh, programState().printer);
    if (decision.message.text != nullptr) {
        ShowMessage(MB_OK, decision.message.text, decision.message.icon, 0, MainWindow());
    }
    return decision.result;
}

}  // namespace panset
