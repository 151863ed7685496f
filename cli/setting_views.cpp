#include "cli/setting_views.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "files/setting_file.h"

namespace panset {
namespace cli {

namespace {

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimRight(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string trimBoth(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    return trimRight(text.substr(begin));
}

std::string padTo(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

PageContext pageContext(const ValueSet& set) {
    return {set.profile, set.panel, set.firmwareLevel, set.modelCode};
}

// The save flow's platform: the name is given, the answer to the overwrite
// question is yes, and the image goes to a temporary file beside the target
// that replaces it only once it is complete.
class CommandLineFileHost : public SettingFileHost {
  public:
    explicit CommandLineFileHost(std::string path) : path_(std::move(path)) {}
    bool chooseFile(bool, const FileDialogRequest&, std::string& path) override {
        if (asked_) return false;
        asked_ = true;
        path = path_;
        return true;
    }
    void setBusy(bool) override {}
    void showError(const char* text) override { error = text; }
    bool askYesNo(const char*) override { return true; }
    void collectPage() override {}
    void refreshPage() override {}
    ReadStatus readFile(const std::string&, std::size_t, std::vector<std::uint8_t>&) override {
        return ReadStatus::NotOpened;
    }
    WriteStatus writeFile(const std::string& path, const std::vector<std::uint8_t>& image,
                          WriteMode mode) override {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (mode == WriteMode::CreateNew && fs::exists(path, ec)) return WriteStatus::Exists;
        const std::string temporary = path + ".tmp-pansetctl";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            if (!out) return WriteStatus::CannotCreate;
            out.write(reinterpret_cast<const char*>(image.data()),
                      static_cast<std::streamsize>(image.size()));
            out.flush();
            if (!out) {
                out.close();
                fs::remove(temporary, ec);
                return WriteStatus::WriteFailed;
            }
        }
        fs::rename(temporary, path, ec);
        if (ec) {
            fs::remove(temporary, ec);
            return WriteStatus::CannotCreate;
        }
        return WriteStatus::Written;
    }
    std::string error;

  private:
    std::string path_;
    bool asked_ = false;
};

}  // namespace

const ModelProfile* profileByName(const std::string& name) {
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
    const std::string ext = lower(std::filesystem::path(path).extension().string());
    if (ext.size() < 2) return std::nullopt;
    for (const ModelProfile* profile : allProfiles()) {
        for (PanelType panel : {PanelType::Led, PanelType::Lcd}) {
            if (lower(settingFileExtension(*profile, panel)) == ext.substr(1)) {
                return FileKind{profile, panel};
            }
        }
    }
    return std::nullopt;
}

const char* pageName(PageId page) {
    static const char* const names[kPageCount] = {"MENU1", "MENU2", "HARDWARE", "ADJUST", "CONFIG"};
    return names[static_cast<int>(page)];
}

std::optional<std::string> valueText(const ValueSet& set, const SettingItem& item) {
    const OptionText* text =
        set.profile->catalogue->optionText(item.valueIndex, set.values, set.panel);
    if (text == nullptr) return std::nullopt;
    return trimRight(*text);
}

std::string tableView(const ValueSet& set) {
    std::ostringstream out;
    for (int page = 0; page < kPageCount; ++page) {
        const PageId id = static_cast<PageId>(page);
        for (const SettingItem* item : set.profile->catalogue->pageItems(id)) {
            const auto value = valueText(set, *item);
            out << padTo(pageName(id), 10) << padTo(item->name, 9) << value.value_or("-") << "\n";
        }
    }
    return out.str();
}

nlohmann::ordered_json jsonView(const ValueSet& set) {
    nlohmann::ordered_json view;
    view["model"] = set.profile->programStem;
    view["printer"] = set.profile->modelsServed;
    view["panel"] = set.panel == PanelType::Lcd ? "LCD" : "LED";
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
    view["items"] = pages;
    return view;
}

std::vector<std::string> differences(const ValueSet& a, const ValueSet& b) {
    std::vector<std::string> lines;
    for (int page = 0; page < kPageCount; ++page) {
        const PageId id = static_cast<PageId>(page);
        for (const SettingItem* item : a.profile->catalogue->pageItems(id)) {
            const auto left = valueText(a, *item);
            const auto right = valueText(b, b.profile->catalogue->item(item->valueIndex));
            if (left == right) continue;
            lines.push_back(padTo(pageName(id), 10) + padTo(item->name, 9) +
                            padTo(left.value_or("-"), 9) + right.value_or("-"));
        }
    }
    return lines;
}

namespace {

// The item an assignment names: "PAGE.ITEM", or "ITEM" when one page has it.
const SettingItem* findItem(const SettingCatalogue& catalogue, const std::string& name,
                            std::string& error) {
    std::string page;
    std::string itemName = name;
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
    if (found.size() == 1) return found[0];
    if (found.empty()) {
        error = "unknown item \"" + name + "\"";
    } else {
        error = "item \"" + name + "\" is on several pages: write";
        for (std::size_t i = 0; i < found.size(); ++i) {
            error += (i == 0 ? " " : " or ");
            error += std::string(pageName(found[i]->page)) + "." + found[i]->name;
        }
    }
    return nullptr;
}

std::string qualified(const SettingItem& item) {
    return std::string(pageName(item.page)) + "." + item.name;
}

bool isEmulate(const SettingItem& item) { return item.emulateIndex == item.valueIndex; }

}  // namespace

bool applyAssignments(const ValueSet& set, const std::vector<std::string>& assignments,
                      SettingValues& values, std::vector<std::string>& errors) {
    const SettingCatalogue& catalogue = *set.profile->catalogue;
    struct Change {
        const SettingItem* item;
        std::string value;
    };
    std::vector<Change> changes;
    for (const std::string& assignment : assignments) {
        const std::size_t equals = assignment.find('=');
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
        changes.push_back({item, assignment.substr(equals + 1)});
    }
    // A new emulation resets its menu, so it goes first: the other changes
    // then apply to the menu as the page shows it after the reset.
    std::stable_partition(changes.begin(), changes.end(),
                          [](const Change& c) { return isEmulate(*c.item); });

    ValueSet working = set;
    working.values = values;
    for (const Change& change : changes) {
        const SettingItem& item = *change.item;
        const auto pageItems = catalogue.pageItems(item.page);
        const auto states = refreshStates(pageContext(working), item.page, working.values);
        const auto at = std::find(pageItems.begin(), pageItems.end(), &item) - pageItems.begin();
        if (states.at(static_cast<std::size_t>(at)) == ItemState::Disabled) {
            errors.push_back(qualified(item) + " cannot be set with these settings");
            continue;
        }
        const OptionList* list = catalogue.optionList(item.valueIndex, working.values, set.panel);
        int chosen = -1;
        if (list != nullptr) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                if ((*list)[i] == change.value || trimBoth((*list)[i]) == trimBoth(change.value)) {
                    chosen = static_cast<int>(i);
                    break;
                }
            }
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
        if (item.page == PageId::Menu1 || item.page == PageId::Menu2) {
            applyMenuChange(catalogue, item.page, selection, working.values);
        } else {
            collectSelections(selection, working.values);
        }
    }
    if (!errors.empty()) return false;
    values = working.values;
    return true;
}

bool readSettingFile(const std::string& path, const ModelProfile& profile, SettingValues& values,
                     std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string(kSettingFileNotExistingText) + ": " + path;
        return false;
    }
    const std::size_t length = settingFileLength(profile);
    std::vector<std::uint8_t> bytes(length);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    const FileVerdict verdict = judgeSettingFile(profile, bytes.data(), bytes.size(), 0, 0);
    if (verdict != FileVerdict::Accepted) {
        error = std::string(verdictMessage(verdict)) + ": " + path;
        return false;
    }
    values.assign(bytes.begin(), bytes.end());
    return true;
}

bool writeSettingFile(const std::string& path, const ModelProfile& profile, PanelType panel,
                      const SettingValues& values, std::string& error) {
    CommandLineFileHost host(path);
    SettingValues copy = values;
    SettingFileContext context{profile, panel, std::string(), 0, 0, copy};
    saveSettingFile(host, context);
    if (!host.error.empty()) {
        error = host.error + ": " + path;
        return false;
    }
    return true;
}

}  // namespace cli
}  // namespace panset
