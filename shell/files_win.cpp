// Setting files, the working settings file and the trace log: the Win32 host
// of the flows in setting_file.cpp.
#include "shell/files_win.h"

#include <windows.h>
#include <commdlg.h>

#include "files/file_io_win.h"
#include "session/paths.h"
#include "settings/profile.h"
#include "shell/ui_win.h"

namespace panset {

namespace {

class WinSettingFileHost : public SettingFileHost {
  public:
    explicit WinSettingFileHost(const ModelProfile& profile) : profile_(profile) {}

    // Returns true with path set only when the user confirms a non-empty name. A cancel or a
    // dialog error returns false and leaves path untouched.
    bool chooseFile(bool save, const FileDialogRequest& request, std::string& path) override {
        // The buffer starts empty, so the dialog opens with no proposed name; nMaxFile caps the
        // answer at kPathLimit bytes.
        char name[kPathLimit] = "";
        OPENFILENAMEA dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = MainWindow();
        dialog.lpstrFilter = request.filter.c_str();
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = name;
        dialog.nMaxFile = sizeof name;
        // An empty initial folder passes null, leaving the choice of starting folder to the
        // dialog.
        dialog.lpstrInitialDir =
            request.initialFolder.empty() ? nullptr : request.initialFolder.c_str();
        dialog.lpstrTitle = request.title.c_str();
        dialog.lpstrDefExt = request.defaultExt.c_str();
        // The save dialog asks nothing itself: the overwrite question is ours.
        dialog.Flags = save ? OFN_HIDEREADONLY : OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        const BOOL chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
        if (!chosen) return false;
        // Forces a terminator into the last byte, so the copy into path cannot run past the
        // buffer.
        name[sizeof name - 1] = '\0';
        path = name;
        return !path.empty();
    }

    void setBusy(bool wait) override { SetBusyCursor(wait); }

    void showError(const char* text) override {
        MessageBoxA(MainWindow(), text, profile_.caption.c_str(), MB_OK | MB_ICONHAND);
    }

    bool askYesNo(const char* text) override {
        return MessageBoxA(MainWindow(), text, profile_.caption.c_str(),
                           MB_YESNO | MB_ICONQUESTION) == IDYES;
    }

    void collectPage() override { CollectVisiblePage(); }
    void refreshPage() override { RefreshVisiblePage(); }

    ReadStatus readFile(const std::string& path, std::size_t limit,
                        std::vector<std::uint8_t>& bytes) override {
        return readFileImage(path, limit, bytes);
    }

    WriteStatus writeFile(const std::string& path, const std::vector<std::uint8_t>& image,
                          WriteMode mode) override {
        return writeFileImage(path, image, mode);
    }

  private:
    const ModelProfile& profile_;
};

}  // namespace

// Built on the first call from the current profile and kept for the whole process. profile_ is a
// reference, so that profile must outlive the host.
SettingFileHost& ProgramFileHost() {
    static WinSettingFileHost host(currentProfile());
    return host;
}

void AppendTrace(const unsigned char* bytes, std::size_t count) {
    appendToExistingFile(currentProfile().traceLog, bytes, count);
}

}  // namespace panset
