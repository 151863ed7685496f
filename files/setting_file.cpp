/*
 * Host-independent logic for setting files: building the byte image, judging the bytes read from a
 * file, and the open, save, load and store flows, which reach the platform only through
 * SettingFileHost. A file holds one byte per catalogue item. The flows wrap their work in
 * setBusy(true) and setBusy(false). They call collectPage before building an image from the
 * values, and refreshPage after changing the values. Opening judges the bytes before they reach
 * the values, so a refused file leaves them unchanged. Loading the working file falls back to the
 * defaults without a message.
 */
#include "files/setting_file.h"

#include <algorithm>

#include "session/paths.h"

namespace panset {

const char kSettingFileNotExistingText[] =
    "Failed to read the setting file. The setting file is not existing";
// Shown for both the Empty and the Short verdict.
const char kSettingFileEmptyText[] = "Failed to get the setting file";
const char kSettingFileUnacceptableText[] =
    "It is unacceptable to read the file which contains the setting value of\n"
    "which the current connected printer cannot be set.\n\nProcessing is stopped.";
const char kOverwriteQuestionText[] =
    "The setting file of the specified name is already existing. Is it OK to overwrite?";
const char kOverwriteProhibitedText[] =
    "The current setting file is prohibited for overwriting.  \n\n Change the attribute of the "
    "file or select another file";
const char kSettingFileWriteFailedText[] =
    "Failed to write the setting file. The setting file is not saved";
// The working file is reported under this one name whatever the build calls it.
const char kWorkingFileOpenFailedText[] =
    "Failed to open the temporary setting file \"panset.ini\" ";
const char kWorkingFileWriteFailedText[] =
    "Failed to write the temporary setting file \"panset.ini\" ";

namespace {

// Lengths of a file that a printer-checking build refuses whatever the
// file holds.
constexpr std::size_t kRefusedLengthA = 81;
// Both lengths are refused only when the profile checks files against the printer.
// judgeSettingFile tests them before the length check, so such a file is Unacceptable rather than
// Short.
constexpr std::size_t kRefusedLengthB = 83;

// Builds the file dialog filter: display text, NUL, pattern, NUL, NUL. push_back is needed because
// appending the literal "\0" would add nothing. With display text "Setting files" and extension
// "pst" the result is "Setting files", NUL, "*.pst", NUL, NUL.
std::string dialogFilter(const ModelProfile& profile, PanelType panel) {
    std::string filter = settingFileFilter(profile, panel);
    filter.push_back('\0');
    filter += "*." + settingFileExtension(profile, panel);
    filter.push_back('\0');
    filter.push_back('\0');
    return filter;
}

FileDialogRequest dialogRequest(const char* title, const ModelProfile& profile, PanelType panel,
                                const std::string& dataFolder) {
    return FileDialogRequest{title, dialogFilter(profile, panel),
                             settingFileExtension(profile, panel), dataFolder};
}

// The file image of the current values: every byte of the file length, the
// defaults standing in should the values ever be shorter.
std::vector<std::uint8_t> fileImage(const ModelProfile& profile, const SettingValues& values) {
    // Starts from the defaults so any byte the values do not cover keeps its default. resize fixes
    // the length at one file length, and copy_n copies only the overlap. With 100 items and 98
    // values, bytes 98 and 99 come from the defaults; with 102 values, the last 2 are dropped.
    std::vector<std::uint8_t> image = profile.catalogue->defaults();
    image.resize(settingFileLength(profile));
    std::copy_n(values.begin(), std::min(values.size(), image.size()), image.begin());
    return image;
}

}  // namespace

// Zero when the profile has no catalogue.
std::size_t settingFileLength(const ModelProfile& profile) {
    return profile.catalogue == nullptr ? 0
                                        : static_cast<std::size_t>(profile.catalogue->itemCount());
}

bool checksFileAgainstPrinter(const ModelProfile& profile) {
    return profile.traits.checksFileAgainstPrinter;
}

bool printerRefusesFile(const SettingCatalogue& catalogue, const std::uint8_t* bytes,
                        std::size_t count, int modelCode, int firmwareLevel) {
    // The length test needs no byte contents, so it comes before the item rules.
    if (count == kRefusedLengthA || count == kRefusedLengthB) return true;
    // Only the bytes read are looked at: an item beyond them refuses nothing.
    const SettingValues values(bytes, bytes + count);
    // The printer context always uses PanelType::Led, whatever panel the file was made for.
    const RuleContext printer{PanelType::Led, firmwareLevel, modelCode};
    // A file is refused as soon as one item's file refusal matches; a catalogue with no items
    // refuses nothing.
    return std::any_of(catalogue.items().begin(), catalogue.items().end(),
                       [&](const SettingItem& item) {
                           return refusesFile(item.fileRefusal, catalogue, item, values, printer);
                       });
}

// The order of the tests decides the verdict. Empty comes first, then the refused lengths
// (checking profiles only), then Short, then the item rules, which therefore always see at least
// one file length. With 100 items: 0 bytes gives Empty; 83 bytes gives Unacceptable on a checking
// profile and Short otherwise; 100 bytes go on to the item rules.
FileVerdict judgeSettingFile(const ModelProfile& profile, const std::uint8_t* bytes,
                             std::size_t count, int modelCode, int firmwareLevel) {
    if (count == 0) return FileVerdict::Empty;
    const bool checked = checksFileAgainstPrinter(profile);
    if (checked && (count == kRefusedLengthA || count == kRefusedLengthB))
        return FileVerdict::Unacceptable;
    if (count < settingFileLength(profile)) return FileVerdict::Short;
    if (checked && printerRefusesFile(*profile.catalogue, bytes, count, modelCode, firmwareLevel))
        return FileVerdict::Unacceptable;
    return FileVerdict::Accepted;
}

// Accepted leaves the switch and gets nullptr; the flows show a message only for the other
// verdicts.
const char* verdictMessage(FileVerdict verdict) {
    switch (verdict) {
        case FileVerdict::Empty:
        case FileVerdict::Short:
            return kSettingFileEmptyText;
        case FileVerdict::Unacceptable:
            return kSettingFileUnacceptableText;
        case FileVerdict::Accepted:
            break;
    }
    return nullptr;
}

// Takes exactly one file length of bytes, ignoring any extra, and only when the read succeeded
// with enough bytes. A short file, a failed read or a zero file length gives the defaults.
SettingValues workingSettingsFromFile(const ModelProfile& profile, bool read,
                                      const std::uint8_t* bytes, std::size_t count) {
    const std::size_t length = settingFileLength(profile);
    if (read && length > 0 && count >= length) return SettingValues(bytes, bytes + length);
    return profile.catalogue->defaults();
}

std::string workingSettingsPath(const std::string& dataFolder, const ModelProfile& profile,
                                PanelType panel) {
    return pathInFolder(dataFolder, modelIniName(profile, panel));
}

FileDialogRequest openDialogRequest(const ModelProfile& profile, PanelType panel,
                                    const std::string& dataFolder) {
    return dialogRequest("OPEN", profile, panel, dataFolder);
}

FileDialogRequest saveDialogRequest(const ModelProfile& profile, PanelType panel,
                                    const std::string& dataFolder) {
    return dialogRequest("Save", profile, panel, dataFolder);
}

// A dialog ended without a name returns before the busy cursor is set.
void openSettingFile(SettingFileHost& host, SettingFileContext& context) {
    std::string path;
    if (!host.chooseFile(
            false, openDialogRequest(context.profile, context.panel, context.dataFolder), path))
        return;
    host.setBusy(true);
    const std::size_t length = settingFileLength(context.profile);
    std::vector<std::uint8_t> bytes;
    // Asks for at most one file length, so a longer file is cut to its first items.
    const ReadStatus status = host.readFile(path, length, bytes);
    // ReadFailed shows no message and leaves the values unchanged.
    if (status == ReadStatus::NotOpened) {
        host.showError(kSettingFileNotExistingText);
    } else if (status == ReadStatus::Read) {
        // Keeps the judged bytes at one file length even if the host returned more than it was
        // asked for.
        if (bytes.size() > length) bytes.resize(length);
        const FileVerdict verdict = judgeSettingFile(context.profile, bytes.data(), bytes.size(),
                                                     context.modelCode, context.firmwareLevel);
        if (verdict == FileVerdict::Accepted) {
            // The values change only for an accepted file, and the page is then redrawn from them.
            context.values.assign(bytes.begin(), bytes.end());
            host.refreshPage();
        } else {
            host.showError(verdictMessage(verdict));
        }
    }
    host.setBusy(false);
}

// The page is collected and the image built once, before the dialog, so every retry writes the
// same image.
void saveSettingFile(SettingFileHost& host, SettingFileContext& context) {
    host.collectPage();
    const std::vector<std::uint8_t> image = fileImage(context.profile, context.values);
    // Loops only when the user declines to overwrite, asking for another name; every other path
    // returns.
    for (;;) {
        std::string path;
        if (!host.chooseFile(
                true, saveDialogRequest(context.profile, context.panel, context.dataFolder), path))
            return;
        host.setBusy(true);
        // CreateNew comes first, so an existing file is never replaced without the question.
        WriteStatus status = host.writeFile(path, image, WriteMode::CreateNew);
        if (status == WriteStatus::Exists) {
            if (!host.askYesNo(kOverwriteQuestionText)) {
                host.setBusy(false);
                continue;
            }
            status = host.writeFile(path, image, WriteMode::Replace);
        }
        // Exists is reported with CannotCreate under the overwrite-prohibited message; Written
        // shows nothing.
        if (status == WriteStatus::CannotCreate || status == WriteStatus::Exists)
            host.showError(kOverwriteProhibitedText);
        else if (status == WriteStatus::WriteFailed)
            host.showError(kSettingFileWriteFailedText);
        host.setBusy(false);
        return;
    }
}

// A missing, unreadable or short working file leaves the defaults in the values, and no message is
// shown.
void loadWorkingSettings(SettingFileHost& host, SettingFileContext& context) {
    const std::string path =
        workingSettingsPath(context.dataFolder, context.profile, context.panel);
    host.setBusy(true);
    std::vector<std::uint8_t> bytes;
    const ReadStatus status = host.readFile(path, settingFileLength(context.profile), bytes);
    context.values = workingSettingsFromFile(context.profile, status == ReadStatus::Read,
                                             bytes.data(), bytes.size());
    host.refreshPage();
    host.setBusy(false);
}

// Always uses Replace, so the working file is overwritten without a question. The result is true
// only for Written.
bool storeWorkingSettings(SettingFileHost& host, SettingFileContext& context) {
    host.setBusy(true);
    // collectPage runs before the image is built, so changes still on the page are stored.
    host.collectPage();
    const std::string path =
        workingSettingsPath(context.dataFolder, context.profile, context.panel);
    const WriteStatus status =
        host.writeFile(path, fileImage(context.profile, context.values), WriteMode::Replace);
    if (status == WriteStatus::CannotCreate || status == WriteStatus::Exists)
        host.showError(kWorkingFileOpenFailedText);
    else if (status == WriteStatus::WriteFailed)
        host.showError(kWorkingFileWriteFailedText);
    host.setBusy(false);
    return status == WriteStatus::Written;
}

}  // namespace panset
