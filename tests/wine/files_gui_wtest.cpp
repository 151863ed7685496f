// Setting files and the working settings file through PANSETA2 and its real
// dialogs, with no printer answering: save, change, open again; the
// overwrite question (No shows the dialog again, Yes on a read-only file is
// refused and leaves the file as it was); quit with Yes, start again, answer
// Ignore: the page shows the values present at quit. The trace log is never
// created, and an existing one is not truncated.
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

#include "settings/catalogue.h"
#include "settings/catalogues.h"
#include "support/files_driver.h"
#include "tools/driver/printer_dialog.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/wine_test.h"

namespace {

const char kProgram[] = "PANSETA2.exe";
const char kClass[] = "panseta2";
const char kPrinter[] = "FILES A2 USB";
const char kReadFailed[] = "Failure in reading settings from printer. \n Continue?";
const char kOverwrite[] =
    "The setting file of the specified name is already existing. Is it OK to overwrite?";
const char kProhibited[] =
    "The current setting file is prohibited for overwriting.  \n\n Change the attribute of the "
    "file or select another file";
const char kTraceLog[] = "c:\\panseta2.log";
constexpr int kFileReading = 40003;
constexpr int kSaving = 40004;
constexpr int kFileNameCombo = 0x47c;  // cmb13
constexpr int kFileNameEdit = 0x480;   // edt1
constexpr int kFileTypeCombo = 0x470;  // cmb1

const panset::SettingCatalogue& catalogue() { return panset::cataloguePanseta2(); }

std::string workingFile() {
    char appData[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
    return std::string(appData) + "\\Korvent\\Korvent Dot Matrix Printer utility\\tr51ace.ini";
}

struct ChildQuery {
    int id;
    HWND found;
};

BOOL CALLBACK matchChild(HWND window, LPARAM parameter) {
    auto* query = reinterpret_cast<ChildQuery*>(parameter);
    if (GetDlgCtrlID(window) != query->id || !IsWindowVisible(window)) return TRUE;
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpiA(className, "ComboBox") != 0) return TRUE;
    query->found = window;
    return FALSE;
}

// The visible drop-down list of a page item.
HWND itemList(HWND mainWindow, int valueIndex) {
    ChildQuery query{catalogue().item(valueIndex).comboId, nullptr};
    EnumChildWindows(mainWindow, matchChild, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

// What the MENU1 page shows, index by index (-1: no selection or no list).
std::vector<int> menu1Shown(HWND mainWindow) {
    std::vector<int> shown;
    for (const panset::SettingItem* item : catalogue().pageItems(panset::PageId::Menu1)) {
        HWND list = itemList(mainWindow, item->valueIndex);
        shown.push_back(list ? static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0)) : -1);
    }
    return shown;
}

std::vector<int> menu1Of(const std::vector<std::uint8_t>& values) {
    std::vector<int> expected;
    for (const panset::SettingItem* item : catalogue().pageItems(panset::PageId::Menu1))
        expected.push_back(
            item->valueIndex < static_cast<int>(values.size()) ? values[item->valueIndex] : -1);
    return expected;
}

// Chooses the next option of an item the way a click does; returns the index chosen.
int chooseNext(HWND mainWindow, int valueIndex) {
    HWND list = itemList(mainWindow, valueIndex);
    WCHECK(list != nullptr);
    if (list == nullptr) return -1;
    const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    const int current = static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
    const int next = count > 0 ? (current + 1) % count : 0;
    SendMessageA(list, CB_SETCURSEL, next, 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    return next;
}

// Starts the program, selects the printer and works without it (Ignore).
HWND startWithoutPrinter(wtest::Process& process) {
    if (!wtest::startAndSelect(process, kProgram, kPrinter)) return nullptr;
    HWND box = wtest::waitProgramMessage(process.id, 120000);
    WCHECK(box != nullptr);
    if (box == nullptr) return nullptr;
    WCHECK_EQ(wtest::messageBoxText(box), std::string(kReadFailed));
    WCHECK(wtest::answerMessage(box, IDIGNORE));
    HWND main = wtest::waitWindow(process.id, kClass, nullptr, 20000);
    WCHECK(main != nullptr);
    for (int i = 0; i < 40 && main != nullptr && itemList(main, 1) == nullptr; ++i) Sleep(50);
    return main;
}

// The text a control of another process holds (asked with WM_GETTEXT).
std::string controlText(HWND control) {
    char text[MAX_PATH] = {};
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// Runs a menu command that opens a file dialog, types `path` and presses
// OK (or Cancel when `path` is empty). Returns false when no dialog came.
bool fileDialog(wtest::Process& process, HWND main, int command, const char* title,
                const std::string& path) {
    if (command != 0) PostMessageA(main, WM_COMMAND, command, 0);
    HWND dialog = wtest::waitWindow(process.id, "#32770", title, 20000);
    WCHECK(dialog != nullptr);
    if (dialog == nullptr) return false;
    HWND name = GetDlgItem(dialog, kFileNameCombo);
    if (name == nullptr) name = GetDlgItem(dialog, kFileNameEdit);
    WCHECK(name != nullptr);
    if (name == nullptr) return false;
    WCHECK(controlText(name).empty());  // every dialog starts with an empty name
    // The one file type of the LED panel.
    HWND types = GetDlgItem(dialog, kFileTypeCombo);
    WCHECK(types != nullptr);
    if (types != nullptr) {
        WCHECK_EQ(SendMessageA(types, CB_GETCOUNT, 0, 0), 1);
        WCHECK_EQ(controlText(types), std::string("A2F(*.a2f)"));
    }
    if (path.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    } else {
        SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }
    for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(50);
    WCHECK(!IsWindow(dialog));
    return true;
}

void settingFiles(const std::string& folder) {
    const std::string saved = folder + "\\kept.a2f";
    DeleteFileA(workingFile().c_str());
    std::vector<std::uint8_t> expected = catalogue().defaults();

    wtest::Process process;
    HWND main = startWithoutPrinter(process);
    if (main == nullptr) {
        wtest::kill(process);
        return;
    }
    // No working file: the defaults.
    WCHECK(menu1Shown(main) == menu1Of(expected));
    expected[1] = static_cast<std::uint8_t>(chooseNext(main, 1));
    expected[2] = static_cast<std::uint8_t>(chooseNext(main, 2));
    wtest::screenshot("files-PANSETA2-changed");

    // Save: the file is the whole image of what the page shows.
    fileDialog(process, main, kSaving, "Save", saved);
    Sleep(300);
    WCHECK(wtest::fileBytes(saved) == expected);
    WCHECK_EQ(wtest::fileBytes(saved).size(), static_cast<std::size_t>(catalogue().itemCount()));

    // Change the page, open the file again: the saved values come back.
    chooseNext(main, 1);
    chooseNext(main, 3);
    WCHECK(menu1Shown(main) != menu1Of(expected));
    fileDialog(process, main, kFileReading, "OPEN", saved);
    Sleep(300);
    WCHECK(menu1Shown(main) == menu1Of(expected));

    // Saving over it: the question; No shows the dialog again, empty; cancel.
    const std::vector<std::uint8_t> before = wtest::fileBytes(saved);
    chooseNext(main, 4);
    fileDialog(process, main, kSaving, "Save", saved);
    HWND box = wtest::waitProgramMessage(process.id, 10000);
    WCHECK(box != nullptr);
    if (box != nullptr) {
        WCHECK_EQ(wtest::messageBoxText(box), std::string(kOverwrite));
        WCHECK(wtest::answerMessage(box, IDNO));
        fileDialog(process, main, 0, "Save", "");
    }
    WCHECK(wtest::fileBytes(saved) == before);

    // Yes on a read-only file: refused, the file as it was.
    SetFileAttributesA(saved.c_str(), FILE_ATTRIBUTE_READONLY);
    fileDialog(process, main, kSaving, "Save", saved);
    box = wtest::waitProgramMessage(process.id, 10000);
    WCHECK(box != nullptr);
    if (box != nullptr) {
        WCHECK_EQ(wtest::messageBoxText(box), std::string(kOverwrite));
        WCHECK(wtest::answerMessage(box, IDYES));
        box = wtest::waitProgramMessage(process.id, 10000);
        WCHECK(box != nullptr);
        if (box != nullptr) {
            WCHECK_EQ(wtest::messageBoxText(box), std::string(kProhibited));
            WCHECK_EQ(wtest::windowText(box), std::string("PANSET for TR5100Ace "));
            WCHECK(wtest::answerMessage(box, IDOK));
        }
    }
    WCHECK(wtest::fileBytes(saved) == before);
    WCHECK((GetFileAttributesA(saved.c_str()) & FILE_ATTRIBUTE_READONLY) != 0);
    SetFileAttributesA(saved.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Yes on a writable file replaces it with what the page shows now.
    fileDialog(process, main, kSaving, "Save", saved);
    box = wtest::waitProgramMessage(process.id, 10000);
    WCHECK(box != nullptr);
    if (box != nullptr) WCHECK(wtest::answerMessage(box, IDYES));
    Sleep(300);
    std::vector<std::uint8_t> now = expected;
    for (const panset::SettingItem* item : catalogue().pageItems(panset::PageId::Menu1)) {
        HWND list = itemList(main, item->valueIndex);
        if (list != nullptr)
            now[item->valueIndex] =
                static_cast<std::uint8_t>(SendMessageA(list, CB_GETCURSEL, 0, 0));
    }
    WCHECK(wtest::fileBytes(saved) == now);
    WCHECK(now != before);

    // Quit with Yes: the working file holds the values present at quit.
    wtest::quitProgram(process, main, IDYES);
    WCHECK(wtest::fileBytes(workingFile()) == now);
    WCHECK(!wtest::fileExists(kTraceLog));

    // Start again with the printer failing, Ignore: the page shows them.
    // An empty trace log is there now; a run without replies leaves it so.
    DeleteFileA(saved.c_str());
    HANDLE log = CreateFileA(kTraceLog, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    WCHECK(log != INVALID_HANDLE_VALUE);
    CloseHandle(log);
    main = startWithoutPrinter(process);
    if (main == nullptr) {
        wtest::kill(process);
        return;
    }
    WCHECK(menu1Shown(main) == menu1Of(now));
    wtest::screenshot("files-PANSETA2-working-values");
    // No keeps the working file as it was.
    chooseNext(main, 1);
    wtest::quitProgram(process, main, IDNO);
    WCHECK(wtest::fileBytes(workingFile()) == now);
    WCHECK(wtest::fileExists(kTraceLog));
    WCHECK(wtest::fileBytes(kTraceLog).empty());
    DeleteFileA(kTraceLog);
}

}  // namespace

int main() {
    wtest::SeedPrinter printer{kPrinter, "Korvent TR5100Ace", "USB001",
                               PRINTER_ATTRIBUTE_ENABLE_BIDI, ""};
    WCHECK(wtest::addPrinter(printer));
    DeleteFileA(kTraceLog);
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string folder =
        std::string(temp) + "files_gui_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);

    settingFiles(folder);

    WCHECK(wtest::deletePrinter(kPrinter));
    return wtest::finish();
}
