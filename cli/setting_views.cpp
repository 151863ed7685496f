/*
 * Turns a model's setting values into the command line's views and back: it finds a model profile
 * by name, tells a file's kind by its extension, prints values as a padded table, a JSON view or a
 * list of differences, applies ITEM=VALUE assignments, and reads and writes setting files and
 * settings documents. Every view reads values through the catalogue's option texts, so an item
 * whose stored byte has no text shows as invalid in each of them. Assignments and documents both
 * set emulation items before the others, because an emulation chooses the option lists of its
 * menu's items. Writing goes through the shared save flow with a host that answers its questions
 * without a person.
 */
#include "cli/setting_views.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>

#include "files/file_io.h"
#include "files/setting_file.h"

namespace panset {
namespace cli {

namespace {

std::string lower(std::string text) {
    // The cast to unsigned char keeps bytes above 127 out of tolower's undefined negative range.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A value compared as a user types it: upper case, without blanks.
std::string normalised(const std::string& text) {
    // Only plain blanks are dropped, e.g. "a 4" becomes "A4"; tabs and other characters stay.
    std::string out;
    for (char c : text) {
        if (c != ' ') out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string padTo(std::string text, std::size_t width) {
    // Longer text is not cut, so a long name pushes the following columns to the right.
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

PageContext pageContext(const ValueSet& set) {
    return {set.profile, set.panel, set.firmwareLevel, set.modelCode};
}

// A message box text on one line: every run of blanks and line breaks
// becomes one blank.
std::string oneLine(const std::string& text) {
    // Leading blanks are never copied because a blank is only added after a non-blank, and
    // trimRight drops a trailing one, e.g. "  Cannot\n  write " gives "Cannot write".
    std::string line;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (!blank) {
            line.push_back(c);
        } else if (!line.empty() && line.back() != ' ') {
            line.push_back(' ');
        }
    }
    return trimRight(line);
}

// The programs' refusal of a file they may not write, with the path and why.
std::string prohibited(const std::string& path, const std::string& reason) {
    // The reason is appended in parentheses only when the file writer gave one.
    return oneLine(kOverwriteProhibitedText) + ": " + path +
           (reason.empty() ? std::string() : " (" + reason + ")");
}

// The save flow's platform: the name is given, the answer to the overwrite
// question is yes, and the image goes through the platform's file writer,
// which replaces a file only once the whole image is staged beside it.
class CommandLineFileHost : public SettingFileHost {
  public:
    explicit CommandLineFileHost(std::string path) : path_(std::move(path)) {}
    // Gives the path only on the first request; any later request returns false, as if the person
    // cancelled.
    bool chooseFile(bool, const FileDialogRequest&, std::string& path) override {
        if (asked_) return false;
        asked_ = true;
        path = path_;
        return true;
    }
    void setBusy(bool) override {}
    void showError(const char* text) override { error = text; }
    // Every question is answered yes, so an existing file is replaced without asking.
    bool askYesNo(const char*) override { return true; }
    void collectPage() override {}
    void refreshPage() override {}
    ReadStatus readFile(const std::string&, std::size_t, std::vector<std::uint8_t>&) override {
        // The save flow never needs to read here, so every read reports that nothing was opened.
        return ReadStatus::NotOpened;
    }
    WriteStatus writeFile(const std::string& path, const std::vector<std::uint8_t>& image,
                          WriteMode mode) override {
        // The writer's words for a refusal land in reason, which writeSettingFile adds to its
        // error.
        return writeFileImage(path, image, mode, &reason);
    }
    std::string error;   // the message the flow showed
    std::string reason;  // what the file writer said of its last refusal

  private:
    std::string path_;
    bool asked_ = false;
};

}  // namespace

const ModelProfile* profileByName(const std::string& name) {
    // A name matches a profile's program stem, or the part of a driver name after its first blank,
    // e.g. driver "Brand Model" matches "model"; all compared without case, and the first profile
    // in allProfiles order wins.
    const std::string wanted = lower(name);
    for (const ModelProfile* profile : allProfiles()) {
        if (lower(profile->programStem) == wanted) return profile;
        for (const NamedCode& driver : profile->driverNames) {
            const std::string model = lower(driver.name);
            const std::size_t blank = model.find(' ');
            if (blank != std::string::npos && model.substr(blank + 1) == wanted) return profile;
        }
    }
    return nullptr;
}

std::optional<FileKind> fileKindOf(const std::string& path) {
    // The extension keeps its leading dot, so fewer than two characters means no extension or a
    // bare dot.
    const std::string ext = lower(std::filesystem::path(path).extension().string());
    if (ext.size() < 2) return std::nullopt;
    for (const ModelProfile* profile : allProfiles()) {
        for (PanelType panel : {PanelType::Led, PanelType::Lcd}) {
            // ext.substr(1) drops the dot before comparing; the first profile and panel whose
            // extension matches decides the kind.
            if (lower(settingFileExtension(*profile, panel)) == ext.substr(1)) {
                return FileKind{profile, panel};
            }
        }
    }
    return std::nullopt;
}

std::string trimRight(const std::string& text) {
    // Only blanks are trimmed; text made of blanks alone gives an empty string.
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::optional<std::string> valueText(const ValueSet& set, const SettingItem& item) {
    const OptionText* text =
        set.profile->catalogue->optionText(item.valueIndex, set.values, set.panel);
    // No option text for the stored byte means the value lies outside the item's option list;
    // callers treat that as invalid.
    if (text == nullptr) return std::nullopt;
    return trimRight(*text);
}

namespace {

int byteOf(const ValueSet& set, const SettingItem& item) {
    const auto index = static_cast<std::size_t>(item.valueIndex);
    // -1 marks an item whose value index lies beyond the stored values, so messages still show a
    // number.
    return index < set.values.size() ? set.values[index] : -1;
}

std::string qualified(const SettingItem& item) {
    return std::string(pageName(item.page)) + "." + item.name;
}

// Items named in full in a message; the rest are counted.
constexpr std::size_t kItemsNamed = 5;

}  // namespace

std::vector<const SettingItem*> invalidItems(const ValueSet& set) {
    std::vector<const SettingItem*> invalid;
    for (int page = 0; page < kPageCount; ++page) {
        for (const SettingItem* item : set.profile->catalogue->pageItems(static_cast<PageId>(page)))
            if (!valueText(set, *item)) invalid.push_back(item);
    }
    return invalid;
}

std::string invalidItemsText(const ValueSet& set, const std::vector<const SettingItem*>& items) {
    std::string text = std::to_string(items.size()) +
                       (items.size() == 1 ? " item holds a value outside its option list:"
                                          : " items hold values outside their option lists:");
    for (std::size_t i = 0; i < items.size() && i < kItemsNamed; ++i) {
        text += (i == 0 ? " " : ", ") + qualified(*items[i]) + " (" +
                std::to_string(byteOf(set, *items[i])) + ")";
    }
    // E.g. seven invalid items give five named ones and then " and 2 more".
    if (items.size() > kItemsNamed)
        text += " and " + std::to_string(items.size() - kItemsNamed) + " more";
    return text;
}

std::string tableView(const ValueSet& set) {
    std::ostringstream out;
    for (int page = 0; page < kPageCount; ++page) {
        const PageId id = static_cast<PageId>(page);
        for (const SettingItem* item : set.profile->catalogue->pageItems(id)) {
            const auto value = valueText(set, *item);
            out << padTo(pageName(id), 10) << padTo(item->name, 9)
                << value.value_or("INVALID (" + std::to_string(byteOf(set, *item)) + ")") << "\n";
        }
    }
    return out.str();
}

nlohmann::ordered_json jsonView(const ValueSet& set) {
    // ordered_json keeps keys in insertion order, so the document lists model, printer and panel
    // first and items in catalogue page order.
    nlohmann::ordered_json view;
    view["model"] = set.profile->programStem;
    view["printer"] = set.profile->modelsServed;
    view["panel"] = set.panel == PanelType::Lcd ? "LCD" : "LED";
    // Only values read from a printer carry its model answer and firmware level; a file's values
    // get a null firmwareLevel.
    if (set.fromPrinter) {
        view["modelAnswer"] = trimRight(set.modelAnswer);
        view["firmwareLevel"] = set.firmwareLevel;
    } else {
        view["firmwareLevel"] = nullptr;
    }
    nlohmann::ordered_json pages = nlohmann::ordered_json::object();
    for (int page = 0; page < kPageCount; ++page) {
        const PageId id = static_cast<PageId>(page);
        nlohmann::ordered_json items = nlohmann::ordered_json::object();
        for (const SettingItem* item : set.profile->catalogue->pageItems(id)) {
            const auto value = valueText(set, *item);
            items[item->name] =
                value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
        }
        pages[pageName(id)] = items;
    }
    const auto invalid = invalidItems(set);
    view["valid"] = invalid.empty();
    view["items"] = pages;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SettingItem* item : invalid)
        list.push_back({{"item", qualified(*item)}, {"byte", byteOf(set, *item)}});
    view["invalid"] = list;
    return view;
}

std::vector<std::string> differences(const ValueSet& a, const ValueSet& b) {
    std::vector<std::string> lines;
    for (int page = 0; page < kPageCount; ++page) {
        const PageId id = static_cast<PageId>(page);
        for (const SettingItem* item : a.profile->catalogue->pageItems(id)) {
            const auto left = valueText(a, *item);
            // b's item is looked up by a's value index, so both sets are compared index by index
            // and each line shows a's page and item name.
            const auto right = valueText(b, b.profile->catalogue->item(item->valueIndex));
            if (left == right) continue;
            // Columns are page, item, a's value, b's value; "-" stands for a value with no option
            // text on either side.
            lines.push_back(padTo(pageName(id), 10) + padTo(item->name, 9) +
                            padTo(left.value_or("-"), 9) + right.value_or("-"));
        }
    }
    return lines;
}

namespace {

// The item an assignment names: "PAGE.ITEM", or "ITEM" when one page has it.
// The edit distance of two names, letters compared without case.
std::size_t editDistance(const std::string& a, const std::string& b) {
    // Keeps one row of the classic dynamic table; diagonal carries the previous row's entry at j-1
    // before it is overwritten, e.g. "kitten" and "sitting" give 3.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "; did you mean ..." with the items nearest to a misspelt name, or nothing
// when none is near.
std::string didYouMean(const SettingCatalogue& catalogue, const std::string& page,
                       const std::string& itemName) {
    // A name is near when its distance is below this bound: at most 2 edits for names up to 8
    // letters, and a third of the length beyond, e.g. 12 letters allow 4.
    std::size_t best = std::max<std::size_t>(2, itemName.size() / 3) + 1;
    std::vector<std::string> nearest;
    for (const SettingItem& item : catalogue.items()) {
        // page arrives already lower-cased from findItem, so only items of the named page are
        // offered.
        if (!page.empty() && lower(pageName(item.page)) != page) continue;
        const std::size_t distance = editDistance(itemName, item.name);
        const std::string name = std::string(pageName(item.page)) + "." + item.name;
        // A closer name replaces every earlier candidate; an equally close one is added once.
        if (distance < best) {
            best = distance;
            nearest.assign(1, name);
        } else if (distance == best &&
                   std::find(nearest.begin(), nearest.end(), name) == nearest.end()) {
            nearest.push_back(name);
        }
    }
    if (nearest.empty()) return "";
    std::string text = "; did you mean ";
    for (std::size_t i = 0; i < nearest.size() && i < 4; ++i) {
        // At most four names: the last shown is joined with " or ", the others with ", ", e.g. "a,
        // b or c".
        text += (i == 0 ? "" : i + 1 == nearest.size() || i == 3 ? " or " : ", ") + nearest[i];
    }
    return text + "?";
}

const SettingItem* findItem(const SettingCatalogue& catalogue, const std::string& name,
                            std::string& error) {
    std::string page;
    std::string itemName = name;
    // Only the first dot splits page from item, so "PAGE.ITEM" gives page "page" and item "ITEM";
    // with no dot all pages are searched.
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) {
        page = lower(name.substr(0, dot));
        itemName = name.substr(dot + 1);
    }
    std::vector<const SettingItem*> found;
    for (const SettingItem& item : catalogue.items()) {
        if (lower(item.name) != lower(itemName)) continue;
        if (!page.empty() && lower(pageName(item.page)) != page) continue;
        found.push_back(&item);
    }
    // Exactly one match is returned; none or several leave error set and give nullptr.
    if (found.size() == 1) return found[0];
    if (found.empty()) {
        error = "unknown item \"" + name + "\"" + didYouMean(catalogue, page, itemName);
    } else {
        // E.g. an item named alike on two pages gives a message listing both PAGE.ITEM forms
        // joined by " or ".
        error = "item \"" + name + "\" is on several pages: write";
        for (std::size_t i = 0; i < found.size(); ++i) {
            error += (i == 0 ? " " : " or ");
            error += std::string(pageName(found[i]->page)) + "." + found[i]->name;
        }
    }
    return nullptr;
}

// An item counts as an emulation when its emulate index is its own value index.
bool isEmulate(const SettingItem& item) { return item.emulateIndex == item.valueIndex; }

}  // namespace

bool applyAssignments(const ValueSet& set, const std::vector<std::string>& assignments,
                      SettingValues& values, std::vector<std::string>& errors) {
    const SettingCatalogue& catalogue = *set.profile->catalogue;
    struct Change {
        const SettingItem* item;
        std::string value;
        std::string assignment;  // as given
    };
    std::vector<Change> changes;
    for (const std::string& assignment : assignments) {
        const std::size_t equals = assignment.find('=');
        // An '=' first, as in "=ON", names no item and is refused like a missing '='.
        if (equals == std::string::npos || equals == 0) {
            errors.push_back("\"" + assignment + "\" is not ITEM=VALUE");
            continue;
        }
        std::string error;
        const SettingItem* item = findItem(catalogue, assignment.substr(0, equals), error);
        if (item == nullptr) {
            errors.push_back(error);
            continue;
        }
        // Two values for one item leave no telling which was meant.
        const auto earlier = std::find_if(changes.begin(), changes.end(),
                                          [&](const Change& c) { return c.item == item; });
        if (earlier != changes.end()) {
            errors.push_back(qualified(*item) + " is given twice: \"" + earlier->assignment +
                             "\" and \"" + assignment + "\"");
            continue;
        }
        changes.push_back({item, assignment.substr(equals + 1), assignment});
    }
    // A new emulation resets its menu, so it goes first: the other changes
    // then apply to the menu as the page shows it after the reset.
    std::stable_partition(changes.begin(), changes.end(),
                          [](const Change& c) { return isEmulate(*c.item); });

    // Changes apply to a working copy, so values stays as it was when any assignment fails.
    ValueSet working = set;
    working.values = values;
    for (const Change& change : changes) {
        const SettingItem& item = *change.item;
        const auto pageItems = catalogue.pageItems(item.page);
        // States are recomputed for each change from the working values, so an earlier change can
        // enable or disable a later item.
        const auto states = refreshStates(pageContext(working), item.page, working.values);
        const auto at = std::find(pageItems.begin(), pageItems.end(), &item) - pageItems.begin();
        if (states.at(static_cast<std::size_t>(at)) == ItemState::Disabled) {
            errors.push_back(qualified(item) + " cannot be set with these settings");
            continue;
        }
        const OptionList* list = catalogue.optionList(item.valueIndex, working.values, set.panel);
        // A value as a user types it: blanks and case do not count, as long
        // as it can only mean one option.
        int chosen = -1;
        std::vector<int> matches;
        if (list != nullptr) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                // An exact option text ends the search and replaces any loose matches found before
                // it; otherwise every option equal after normalised counts, e.g. "a4" matches "A
                // 4".
                if ((*list)[i] == change.value) {
                    matches.assign(1, static_cast<int>(i));
                    break;
                }
                if (normalised((*list)[i]) == normalised(change.value))
                    matches.push_back(static_cast<int>(i));
            }
        }
        if (matches.size() == 1) chosen = matches[0];
        // Two loose matches, such as options "A4" and "A 4" for "a4", cannot be told apart, so the
        // assignment is refused and the options are listed.
        if (matches.size() > 1) {
            std::string meant;
            for (int index : matches) {
                meant += (meant.empty() ? "" : ", ") + std::string("\"") +
                         trimRight((*list)[static_cast<std::size_t>(index)]) + "\"";
            }
            errors.push_back("\"" + change.value + "\" could mean any of " + meant + " for " +
                             qualified(item) + "; write it as the panel does");
            continue;
        }
        if (chosen < 0) {
            std::string allowed;
            if (list != nullptr) {
                for (const OptionText& option : *list) {
                    allowed += (allowed.empty() ? "" : ", ") + trimRight(option);
                }
            }
            errors.push_back("\"" + change.value + "\" is not a value of " + qualified(item) +
                             "; allowed: " + allowed);
            continue;
        }
        const std::vector<ListSelection> selection{{item.valueIndex, chosen}};
        // Menu pages go through applyMenuChange; other pages take the selection through
        // collectSelections.
        if (item.page == PageId::Menu1 || item.page == PageId::Menu2) {
            applyMenuChange(catalogue, item.page, selection, working.values);
        } else {
            collectSelections(selection, working.values);
        }
    }
    // All problems are gathered before returning, so one run reports every bad assignment.
    if (!errors.empty()) return false;
    values = working.values;
    return true;
}

namespace {

constexpr char kReadFailedText[] = "Failed to read the setting file";

struct FileCloser {
    // unique_ptr calls the deleter only for a non-null pointer, so a failed fopen is never closed.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string sizeText(std::uintmax_t bytes) {
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace

bool settingValuesFromBytes(const std::string& name, const ModelProfile& profile,
                            const std::vector<std::uint8_t>& bytes, std::uintmax_t fileSize,
                            SettingValues& values, std::string& error) {
    const std::size_t length = settingFileLength(profile);
    const std::string expected =
        "a " + profile.programStem + " setting file has " + sizeText(length);
    // A file longer than the model's length is refused outright; one shorter is left for
    // judgeSettingFile to call Short.
    if (fileSize > length) {
        error = name + ": " + sizeText(fileSize) + ", but " + expected +
                "; it is not a file of this model";
        return false;
    }
    // bytes may hold one byte more than the length, from readSettingFile's probe; only the first
    // length bytes are judged and kept.
    const std::size_t count = std::min<std::size_t>(bytes.size(), length);
    const FileVerdict verdict = judgeSettingFile(profile, bytes.data(), count, 0, 0);
    if (verdict != FileVerdict::Accepted) {
        error = std::string(verdictMessage(verdict)) + ": " + name;
        // E.g. 300 bytes read for a 512-byte model give "(300 bytes, a ... setting file has 512
        // bytes)" after the verdict's message.
        if (verdict == FileVerdict::Short) error += " (" + sizeText(count) + ", " + expected + ")";
        return false;
    }
    values.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
    return true;
}

bool readSettingFile(const std::string& path, const ModelProfile& profile, SettingValues& values,
                     std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // status follows symlinks; a missing file gets the programs' own not-existing text, other
    // errors the system's message.
    const fs::file_status status = fs::status(path, ec);
    if (ec) {
        error = ec == std::errc::no_such_file_or_directory
                    ? std::string(kSettingFileNotExistingText) + ": " + path
                    : std::string(kReadFailedText) + ": " + path + ": " + ec.message();
        return false;
    }
    if (fs::is_directory(status)) {
        error = std::string(kReadFailedText) + ": " + path + " is a folder";
        return false;
    }
    // errno is cleared so the message after a failed fopen reflects that call.
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = std::string(kReadFailedText) + ": " + path + ": " +
                std::generic_category().message(errno);
        return false;
    }
    // One byte more than the file length tells a longer file.
    const std::size_t length = settingFileLength(profile);
    // Reading length + 1 bytes is enough to tell that a file is too long without reading all of
    // it.
    std::vector<std::uint8_t> bytes(length + 1);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    if (std::ferror(file.get())) {
        error = std::string(kReadFailedText) + ": " + path;
        return false;
    }
    std::uintmax_t size = bytes.size();
    // For a regular file the full size is asked for the message, e.g. a 600-byte file for a
    // 512-byte model reports 600 bytes, not 513; for other files the 513 stands.
    if (size > length && fs::is_regular_file(status)) {
        const std::uintmax_t whole = fs::file_size(path, ec);
        if (!ec) size = whole;
    }
    return settingValuesFromBytes(path, profile, bytes, size, values, error);
}

bool checkOutputPath(const std::string& path, const ModelProfile* model, std::string& error) {
    if (path.empty()) {
        error = "-o needs the name of a file";
        return false;
    }
    // The allowed extensions come from both panels of the given model, or of every model when none
    // is given, each listed once.
    std::vector<const ModelProfile*> models = allProfiles();
    if (model != nullptr) models = {model};
    std::vector<std::string> extensions;
    for (const ModelProfile* profile : models) {
        for (PanelType panel : {PanelType::Led, PanelType::Lcd}) {
            const std::string& ext = settingFileExtension(*profile, panel);
            if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end())
                extensions.push_back(ext);
        }
    }
    std::vector<std::string> candidates;
    // A given extension must belong to an allowed model; with none, every allowed extension is
    // tried, e.g. "out" with extensions x and y checks "out.x" and "out.y".
    if (std::filesystem::path(path).has_extension()) {
        const auto kind = fileKindOf(path);
        if (!kind || std::find(models.begin(), models.end(), kind->profile) == models.end()) {
            std::string names;
            for (std::size_t i = 0; i < extensions.size(); ++i)
                names += (i == 0                       ? "."
                          : i + 1 == extensions.size() ? " or ."
                                                       : ", .") +
                         extensions[i];
            error = path + ": the settings of " +
                    (model != nullptr ? "a " + model->programStem + " printer" : "a printer") +
                    " go in a file of its model's extension (" + names + ")";
            return false;
        }
        candidates.push_back(path);
    } else {
        for (const std::string& ext : extensions) candidates.push_back(path + "." + ext);
    }
    for (const std::string& candidate : candidates) {
        std::string reason;
        if (checkWriteTarget(candidate, reason)) continue;
        std::error_code ec;
        // symlink_status also finds a dangling link, which counts as an existing file and gets the
        // overwrite refusal rather than "cannot create".
        const bool there = std::filesystem::exists(std::filesystem::symlink_status(candidate, ec));
        error =
            there ? prohibited(candidate, reason) : "cannot create " + candidate + ": " + reason;
        return false;
    }
    return true;
}

bool writeSettingFile(const std::string& path, const ModelProfile& profile, PanelType panel,
                      const SettingValues& values, std::string& error) {
    CommandLineFileHost host(path);
    // The save flow gets its own copy of the values, so the caller's values stay as they were.
    SettingValues copy = values;
    SettingFileContext context{profile, panel, std::string(), 0, 0, copy};
    saveSettingFile(host, context);
    // The flow gives no result here; a message it showed through the host is the only sign of
    // failure.
    if (!host.error.empty()) {
        error = oneLine(host.error) + ": " + path +
                (host.reason.empty() ? std::string() : " (" + host.reason + ")");
        return false;
    }
    return true;
}

bool settingsFromDocument(const std::string& name, const std::string& text,
                          const ModelProfile* model, ValueSet& set, std::string& error) {
    // Parsing without exceptions yields a discarded value for text that is not JSON.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = name + ": not a settings document (JSON as show --format json prints it)";
        return false;
    }
    const auto stem = document.find("model");
    const ModelProfile* profile = stem != document.end() && stem->is_string()
                                      ? profileByName(stem->get<std::string>())
                                      : nullptr;
    if (profile == nullptr) {
        error = name + ": the document names no model (\"model\": \"PANSETA2\" ...)";
        return false;
    }
    if (model != nullptr && model != profile) {
        error = name + ": a document of " + profile->programStem + ", not of " + model->programStem;
        return false;
    }
    const auto panel = document.find("panel");
    // A missing or non-string panel is read as LED; any other text than LED or LCD is refused.
    const std::string panelText =
        panel != document.end() && panel->is_string() ? panel->get<std::string>() : "LED";
    if (panelText != "LED" && panelText != "LCD") {
        error = name + ": \"panel\" is \"LED\" or \"LCD\"";
        return false;
    }
    const auto items = document.find("items");
    if (items == document.end() || !items->is_object()) {
        error = name + ": the document has no \"items\"";
        return false;
    }
    // set is overwritten here, so on a later failure it holds the values filled so far.
    set = ValueSet{};
    set.profile = profile;
    set.panel = panelText == "LCD" ? PanelType::Lcd : PanelType::Led;
    set.modelCode = profile->defaultModelCode;
    // Values start from the catalogue's defaults so each emulation's lists are known before its
    // items are read.
    set.values = profile->catalogue->defaults();
    std::vector<std::string> problems;
    // The emulations first: they choose the lists of their menus' items.
    std::vector<const SettingItem*> order;
    for (const SettingItem& item : profile->catalogue->items()) {
        if (isEmulate(item)) order.push_back(&item);
    }
    for (const SettingItem& item : profile->catalogue->items()) {
        if (!isEmulate(item)) order.push_back(&item);
    }
    for (const SettingItem* item : order) {
        const std::string page = pageName(item->page);
        const auto pageItems = items->find(page);
        const bool found = pageItems != items->end() && pageItems->is_object() &&
                           pageItems->contains(item->name) && (*pageItems)[item->name].is_string();
        if (!found) {
            problems.push_back(qualified(*item) + " has no value");
            continue;
        }
        const std::string value = (*pageItems)[item->name].get<std::string>();
        const OptionList* list =
            profile->catalogue->optionList(item->valueIndex, set.values, set.panel);
        int chosen = -1;
        for (std::size_t i = 0; list != nullptr && i < list->size(); ++i) {
            if (normalised((*list)[i]) != normalised(value)) continue;
            // -2 marks a value matching two options after normalised; unlike applyAssignments, an
            // exact option text does not settle it, so the item is refused.
            chosen = chosen < 0 ? static_cast<int>(i) : -2;
        }
        if (chosen < 0) {
            problems.push_back(qualified(*item) + " \"" + value + "\" is not one of its values");
            continue;
        }
        set.values[static_cast<std::size_t>(item->valueIndex)] = static_cast<std::uint8_t>(chosen);
    }
    if (problems.empty()) return true;
    error = name + ": " + std::to_string(problems.size()) + " item" +
            (problems.size() == 1 ? "" : "s") + " not usable: ";
    // At most five problems are listed, separated by "; ", and "; ..." marks that more were found.
    for (std::size_t i = 0; i < problems.size() && i < 5; ++i) {
        error += (i == 0 ? "" : "; ") + problems[i];
    }
    if (problems.size() > 5) error += "; ...";
    return false;
}

}  // namespace cli
}  // namespace panset
