// Setting files and the working settings file: the byte image, its checks,
// the names and paths, and the open, save, load and store flows written
// against a small host seam (dialogs, messages, cursor, page, file system)
// so that the flows run the same under Win32 and in native tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/catalogue.h"
#include "settings/profile.h"

namespace panset {

// Message texts of the setting files and the working settings file.
extern const char kSettingFileNotExistingText[];
extern const char kSettingFileEmptyText[];
extern const char kSettingFileUnacceptableText[];
extern const char kOverwriteQuestionText[];
extern const char kOverwriteProhibitedText[];
extern const char kSettingFileWriteFailedText[];
extern const char kWorkingFileOpenFailedText[];
extern const char kWorkingFileWriteFailedText[];

// The length of a setting file: one byte per item of the model's catalogue.
std::size_t settingFileLength(const ModelProfile& profile);

// What the open makes of the bytes read from a setting file.
enum class FileVerdict {
    Accepted,
    Empty,         // nothing was read
    Short,         // fewer bytes than one file length: an image cut short
    Unacceptable,  // the connected printer cannot take these values
};

// Only the TR2950+/TR2850+ program checks a file against the printer.
bool checksFileAgainstPrinter(const ModelProfile& profile);

// The acceptance check over the `count` bytes read (at most one file
// length) of a file of `catalogue`: true when the file must be refused for
// this ModelCode and FirmwareLevel, by its length or by the file refusal of
// one of the catalogue's items. Bytes beyond `count` are never read.
bool printerRefusesFile(const SettingCatalogue& catalogue, const std::uint8_t* bytes,
                        std::size_t count, int modelCode, int firmwareLevel);

// Judges the bytes read from a setting file (at most one file length).
FileVerdict judgeSettingFile(const ModelProfile& profile, const std::uint8_t* bytes,
                             std::size_t count, int modelCode, int firmwareLevel);

// The message of a verdict, nullptr for an accepted file.
const char* verdictMessage(FileVerdict verdict);

// The working settings image: the first file length of what was read when
// the file was read whole, otherwise the model's defaults.
SettingValues workingSettingsFromFile(const ModelProfile& profile, bool read,
                                      const std::uint8_t* bytes, std::size_t count);

// The full name of the working settings file of the panel type, cut to the
// path limit.
std::string workingSettingsPath(const std::string& dataFolder, const ModelProfile& profile,
                                PanelType panel);

// What the file dialogs are given.
struct FileDialogRequest {
    std::string title;          // "OPEN" or "Save"
    std::string filter;         // display text, NUL, pattern, NUL, NUL
    std::string defaultExt;     // without the dot
    std::string initialFolder;  // the DataFolder
};

FileDialogRequest openDialogRequest(const ModelProfile& profile, PanelType panel,
                                    const std::string& dataFolder);
FileDialogRequest saveDialogRequest(const ModelProfile& profile, PanelType panel,
                                    const std::string& dataFolder);

enum class ReadStatus { Read, NotOpened, ReadFailed };

enum class WriteMode {
    CreateNew,  // fails with Exists when the file is there
    Replace,    // creates the file or replaces it whole
};

enum class WriteStatus {
    Written,       // the whole image is in the file
    Exists,        // CreateNew found the file
    CannotCreate,  // the file cannot be created or replaced (read-only, locked, no folder)
    WriteFailed,   // the image could not be written whole; an old file is kept as it was
};

// What the flows need from the platform.
class SettingFileHost {
  public:
    virtual ~SettingFileHost() = default;
    // The file dialog; false when it ends without a name.
    virtual bool chooseFile(bool save, const FileDialogRequest& request, std::string& path) = 0;
    virtual void setBusy(bool wait) = 0;
    virtual void showError(const char* text) = 0;
    // The Yes/No question; true for Yes.
    virtual bool askYesNo(const char* text) = 0;
    virtual void collectPage() = 0;
    virtual void refreshPage() = 0;
    // Reads at most `limit` bytes from offset 0 of an existing file.
    virtual ReadStatus readFile(const std::string& path, std::size_t limit,
                                std::vector<std::uint8_t>& bytes) = 0;
    virtual WriteStatus writeFile(const std::string& path, const std::vector<std::uint8_t>& image,
                                  WriteMode mode) = 0;
};

// The state the flows work on; owned by the caller.
struct SettingFileContext {
    const ModelProfile& profile;
    PanelType panel;
    std::string dataFolder;
    int modelCode;
    int firmwareLevel;
    SettingValues& values;
};

void openSettingFile(SettingFileHost& host, SettingFileContext& context);
void saveSettingFile(SettingFileHost& host, SettingFileContext& context);
void loadWorkingSettings(SettingFileHost& host, SettingFileContext& context);
// False when the file could not be written whole (the message was shown).
bool storeWorkingSettings(SettingFileHost& host, SettingFileContext& context);

}  // namespace panset
