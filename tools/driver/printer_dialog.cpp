/*
 * Drives a running program's printer selection dialog and message boxes from the test process.
 * Dialogs are found by polling EnumWindows for visible "#32770" windows of the process that hold a
 * given control. List view messages that take a pointer go through RemoteBlock, a buffer in the
 * program's process that is written before SendMessageA and read back after it. Row icons are
 * checked by grabbing 16x16 screen pixels at the row's icon and comparing them with each candidate
 * icon drawn the same way from the program's image.
 */
#include "tools/driver/printer_dialog.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

#include "tools/driver/wine_test.h"

namespace wtest {

namespace {

// Memory in the program's process for the list view messages that take a
// pointer.
class RemoteBlock {
  public:
    // Opens the process owning the window with the rights the allocation, reads and writes need;
    // if opening or allocating fails, valid() is false and the destructor frees only what exists.
    RemoteBlock(HWND window, SIZE_T size) : size_(size) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               processId);
        if (process_ != nullptr) {
            address_ =
                VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        }
    }
    // Copying is deleted so the remote memory and the process handle are released once, by one
    // destructor.
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;
    ~RemoteBlock() {
        if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_ != nullptr) CloseHandle(process_);
    }
    bool valid() const { return address_ != nullptr; }
    BYTE* address() const { return static_cast<BYTE*>(address_); }
    // The bounds check keeps each access inside the size_ bytes allocated; a request past the end
    // returns false without touching the process.
    bool write(SIZE_T offset, const void* data, SIZE_T size) {
        return offset + size <= size_ && writeRemote(process_, address() + offset, data, size);
    }
    bool read(SIZE_T offset, void* data, SIZE_T size) {
        return offset + size <= size_ && readRemote(process_, address() + offset, data, size);
    }

  private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    SIZE_T size_;
};

// Handed to matchDialog through the LPARAM: the process and control to look for go in, the
// matching window comes out (null until a match).
struct Search {
    DWORD processId;
    int control;
    HWND found;
};

// The selection dialog has a static text without a number too; a message
// box is a dialog without the printer list.
bool isMessageBox(HWND window) { return GetDlgItem(window, kSelectionList) == nullptr; }

BOOL CALLBACK matchDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    char name[64];
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "#32770") != 0 || GetDlgItem(window, search->control) == nullptr) {
        return TRUE;
    }
    // For 0xFFFF the selection dialog also has the control, so a window with the printer list is
    // skipped.
    if (search->control == 0xFFFF && !isMessageBox(window)) return TRUE;
    search->found = window;
    // Returning FALSE stops EnumWindows at the first match.
    return FALSE;
}

}  // namespace

HWND waitDialogWithControl(DWORD processId, int control, DWORD timeoutMs) {
    // The time-out passes through patience first; the search runs at least once even for zero,
    // polling every 50 ms.
    timeoutMs = patience(timeoutMs);
    const DWORD start = GetTickCount();
    do {
        Search search{processId, control, nullptr};
        EnumWindows(matchDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) return search.found;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

namespace {

HWND listOf(HWND dialog) { return GetDlgItem(dialog, kSelectionList); }

std::string itemText(HWND list, int row, int column) {
    // One block holds the LVITEMA and, right after it, the 1024-byte text buffer its pszText
    // points to, so both addresses are valid in the program's process.
    constexpr SIZE_T kTextSize = 1024;
    RemoteBlock block(list, sizeof(LVITEMA) + kTextSize);
    if (!block.valid()) return "";
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<char*>(block.address() + sizeof(LVITEMA));
    item.cchTextMax = kTextSize;
    block.write(0, &item, sizeof item);
    const LRESULT length = SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                                        reinterpret_cast<LPARAM>(block.address()));
    std::string text(kTextSize, '\0');
    block.read(sizeof(LVITEMA), &text[0], kTextSize);
    // The returned length decides the text: 7 keeps the first 7 bytes, while 0, a negative value
    // or 1024 and more give an empty string.
    text.resize(length > 0 && static_cast<SIZE_T>(length) < kTextSize ? length : 0);
    return text;
}

int itemImage(HWND list, int row) {
    RemoteBlock block(list, sizeof(LVITEMA));
    if (!block.valid()) return -1;
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    block.write(0, &item, sizeof item);
    SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(block.address()));
    block.read(0, &item, sizeof item);
    // Stays -1 when the block could not be made.
    return item.iImage;
}

bool itemRect(HWND list, int row, int part, RECT& rect) {
    RemoteBlock block(list, sizeof(RECT));
    if (!block.valid()) return false;
    rect = RECT{};
    // For LVM_GETITEMRECT the part to measure (LVIR_ICON, LVIR_LABEL) travels in rect.left, and
    // the list overwrites the rectangle with the result.
    rect.left = part;
    block.write(0, &rect, sizeof rect);
    const bool done = SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                                   reinterpret_cast<LPARAM>(block.address())) != 0;
    block.read(0, &rect, sizeof rect);
    return done;
}

void setItemState(HWND list, int row, UINT state, UINT mask) {
    RemoteBlock block(list, sizeof(LVITEMA));
    if (!block.valid()) return;
    LVITEMA item{};
    item.state = state;
    // Only the bits in mask change: state 0 with mask LVIS_FOCUSED | LVIS_SELECTED clears both and
    // keeps the row's other state bits.
    item.stateMask = mask;
    block.write(0, &item, sizeof item);
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(block.address()));
}

// 16x16 pixels of a device context area.
std::vector<COLORREF> grab(HDC source, int x, int y) {
    // Copies the area to a memory bitmap and reads it row by row, so index row * 16 + column holds
    // pixel (column, row).
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateCompatibleBitmap(source, 16, 16);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, 16, 16, source, x, y, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) pixels.push_back(GetPixel(memory, column, row));
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

// The icon drawn on the background colour through a 16-colour image list.
std::vector<COLORREF> reference(HMODULE program, int icon, COLORREF background) {
    // The icon is loaded at 16x16 and passed through an ILC_COLOR4 image list, so its colours are
    // reduced to 16 before it is drawn on the list's background.
    HICON handle = static_cast<HICON>(
        LoadImageA(program, MAKEINTRESOURCEA(icon), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    if (handle == nullptr) return {};
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, 1, 1);
    ImageList_AddIcon(images, handle);
    DestroyIcon(handle);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, 16, 16};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    ImageList_Draw(images, 0, memory, 0, 0, ILD_NORMAL);
    std::vector<COLORREF> pixels = grab(memory, 0, 0);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    ImageList_Destroy(images);
    return pixels;
}

int difference(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    // A size mismatch, such as an empty reference, gets 1 << 30, above the largest real sum of 256
    // pixels times 3 channels times 255, which is 195840.
    if (a.size() != b.size()) return 1 << 30;
    int total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        total += std::abs(GetRValue(a[i]) - GetRValue(b[i])) +
                 std::abs(GetGValue(a[i]) - GetGValue(b[i])) +
                 std::abs(GetBValue(a[i]) - GetBValue(b[i]));
    }
    return total;
}

}  // namespace

HWND waitSelectionDialog(DWORD processId, DWORD timeoutMs) {
    return waitDialogWithControl(processId, kSelectionList, timeoutMs);
}

HWND waitProgramMessage(DWORD processId, DWORD timeoutMs) {
    return waitDialogWithControl(processId, 0xFFFF, timeoutMs);
}

// With the button control present the post looks like its BN_CLICKED notification; without it a
// WM_COMMAND carrying only the id is posted.
bool answerMessage(HWND box, int button) {
    HWND control = GetDlgItem(box, button);
    if (control != nullptr) {
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(control));
    } else {
        PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
    }
    // Waits up to 200 times 50 ms, 10 seconds, for the box to be destroyed; the result tells
    // whether it is gone.
    for (int i = 0; i < 200 && IsWindow(box); ++i) Sleep(50);
    return !IsWindow(box);
}

std::vector<PrinterRow> listRows(HWND dialog) {
    std::vector<PrinterRow> rows;
    HWND list = listOf(dialog);
    // Column 0 gives the name and column 1 the port, plus the image index, one cross-process round
    // trip per value.
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        rows.push_back({itemText(list, i, 0), itemText(list, i, 1), itemImage(list, i)});
    }
    return rows;
}

// Exact name match; with duplicate names the first row is returned, -1 when none matches.
int findRow(const std::vector<PrinterRow>& rows, const std::string& name) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool waitUntilListed(HWND dialog, const std::string& name, DWORD timeoutMs) {
    timeoutMs = patience(timeoutMs);
    const DWORD start = GetTickCount();
    do {
        // The whole list is read again every 100 ms, so rows the program adds later are seen.
        if (findRow(listRows(dialog), name) >= 0) return true;
        Sleep(100);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

int columnCount(HWND dialog) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(listOf(dialog), LVM_GETHEADER, 0, 0));
    return header != nullptr ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : -1;
}

int rowIcon(HWND dialog, int row, const std::string& program, const std::vector<int>& icons) {
    HWND list = listOf(dialog);
    // The row is scrolled into view because the pixels are grabbed from the screen, where a hidden
    // row shows nothing.
    SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    Sleep(300);  // the program repaints the scrolled list
    RECT rect{};
    if (!itemRect(list, row, LVIR_ICON, rect)) return 0;
    POINT corner{rect.left, rect.top};
    ClientToScreen(list, &corner);
    // The references are drawn on the list's own background so transparent parts of the icons
    // compare equal.
    const COLORREF background = static_cast<COLORREF>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0));
    HDC screen = GetDC(nullptr);
    const std::vector<COLORREF> shown = grab(screen, corner.x, corner.y);
    ReleaseDC(nullptr, screen);

    // A bare file name is looked for in binFolder(); a name with a backslash is taken as a path.
    const std::string path =
        program.find('\\') == std::string::npos ? binFolder() + program : program;
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return 0;
    int best = 0;
    int bestDifference = 0;
    for (int icon : icons) {
        const std::vector<COLORREF> drawn = reference(module, icon, background);
        const int d = difference(shown, drawn);
        // The first non-empty reference becomes best because best starts at 0; later ones replace
        // it only when strictly closer, so a tie keeps the earlier icon.
        if (!drawn.empty() && (best == 0 || d < bestDifference)) {
            best = icon;
            bestDifference = d;
        }
    }
    FreeLibrary(module);
    // A close match only: a few pixels may differ by rounding, not the picture.
    return bestDifference <= 16 * 16 * 3 * 8 ? best : 0;
}

void checkRowIcon(HWND dialog, int row, const std::string& program, const std::string& name,
                  int expected) {
    // Only 160, 187 and 188 are candidates; any other picture comes out as 0 or as the closest of
    // them within the limit.
    const int icon = rowIcon(dialog, row, program, {160, 187, 188});
    if (icon != expected) std::printf("%s: icon %d, expected %d\n", name.c_str(), icon, expected);
    WCHECK_EQ(icon, expected);
}

int columnWidth(HWND dialog, int column) {
    return static_cast<int>(SendMessageA(listOf(dialog), LVM_GETCOLUMNWIDTH, column, 0));
}

bool columnShowsTextsWhole(HWND dialog, int column) {
    HWND list = listOf(dialog);
    const int width = columnWidth(dialog, column);
    // Sizes the column to its content, reads that width, then restores the old width; the column
    // counts as whole when the old width is at least the fitted one.
    SendMessageA(list, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(LVSCW_AUTOSIZE, 0));
    const int cells = columnWidth(dialog, column);
    SendMessageA(list, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0));
    return width >= cells;
}

int screenTextWidth(const std::string& text) {
    HDC screen = GetDC(nullptr);
    SIZE size{};
    GetTextExtentPoint32A(screen, text.c_str(), static_cast<int>(text.size()), &size);
    ReleaseDC(nullptr, screen);
    return size.cx;
}

void focusRow(HWND dialog, int row) {
    HWND list = listOf(dialog);
    // A negative row clears focus and selection from the focused row only; if none is focused
    // nothing changes.
    if (row < 0) {
        const int focused = focusedRow(dialog);
        if (focused >= 0) setItemState(list, focused, 0, LVIS_FOCUSED | LVIS_SELECTED);
        return;
    }
    setItemState(list, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
}

int focusedRow(HWND dialog) {
    return static_cast<int>(
        SendMessageA(listOf(dialog), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void doubleClickRow(HWND dialog, int row) {
    HWND list = listOf(dialog);
    SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RECT rect{};
    if (!itemRect(list, row, LVIR_LABEL, rect)) return;
    // The centre of the row's label in the list's client coordinates, as mouse messages take them;
    // a label from 20 to 120 across and 0 to 16 down gives (70, 8).
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    // Down, up, double-click, up is the sequence a real double-click delivers; posting lets the
    // call return before the program reacts.
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
}

void pressButton(HWND dialog, int control) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(control, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, control)));
}

}  // namespace wtest
