// What the command-line program does with a set of values without a
// printer: the model of a file, the view of the values page by page, the
// differences of two sets, the changes of `set` with the pages' own rules,
// and reading and writing setting files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "settings/page_rules.h"
#include "settings/profile.h"

namespace panset {
namespace cli {

// One complete set of values and what they are read against.
struct ValueSet {
    const ModelProfile* profile = nullptr;
    PanelType panel = PanelType::Led;
    SettingValues values;
    int firmwareLevel = 0;
    int modelCode = 0;
    std::string modelAnswer;  // from a printer; empty for a file
    bool fromPrinter = false;
};

// A model named by its program ("PANSETA2", any case) or by a model it
// serves ("TR5100Ace"); nullptr when none.
const ModelProfile* profileByName(const std::string& name);

// The model and panel type a file's extension belongs to.
struct FileKind {
    const ModelProfile* profile;
    PanelType panel;
};
std::optional<FileKind> fileKindOf(const std::string& path);

// An option text without the panel's padding on the right.
std::string trimRight(const std::string& text);

// The value of an item as shown: its option text without trailing blanks,
// or nothing when the byte has no entry in the item's current list.
std::optional<std::string> valueText(const ValueSet& set, const SettingItem& item);

// The items, page by page, whose byte is no index of their current option
// list: the pages show no selection for them and the transfer stream leaves
// them out, so such a set is not what it seems to be.
std::vector<const SettingItem*> invalidItems(const ValueSet& set);
// "N items hold values outside their lists: PAGE.ITEM (BYTE), ..." naming
// the first few of `items`.
std::string invalidItemsText(const ValueSet& set, const std::vector<const SettingItem*>& items);

// Every item page by page: "PAGE  ITEM  VALUE" lines ("INVALID (BYTE)" for
// a byte outside the list), and the JSON view ("valid" and the "invalid"
// items beside the values, which are null for those items).
std::string tableView(const ValueSet& set);
nlohmann::ordered_json jsonView(const ValueSet& set);

// Items whose values differ, as "PAGE  ITEM  A  B" lines; empty when none.
std::vector<std::string> differences(const ValueSet& a, const ValueSet& b);

// Applies ITEM=VALUE changes with the pages' rules; on any invalid change
// (also an item named twice, however spelt) `values` is left as it was and
// every problem is in `errors`.
bool applyAssignments(const ValueSet& set, const std::vector<std::string>& assignments,
                      SettingValues& values, std::vector<std::string>& errors);

// Reads a setting file: false with the reason when it cannot be used (not
// there, a folder, not readable, another size than the model's file length).
bool readSettingFile(const std::string& path, const ModelProfile& profile, SettingValues& values,
                     std::string& error);

// A settings document: the JSON that `show --format json` prints (model,
// panel and every item's value page by page), kept for review in version
// control. Every item must be there with a value its list offers (blanks
// and case do not count); `model` (may be null) must agree with the
// document's. False with the reasons otherwise.
bool settingsFromDocument(const std::string& name, const std::string& text,
                          const ModelProfile* model, ValueSet& set, std::string& error);

// The values of the bytes read from the setting file `name`, which holds
// `fileSize` bytes in all (`bytes` may stop after one byte more than the
// file length). Unlike the programs, which take the first file length of a
// longer file, a file of any other size than its model's is refused: it was
// written for another model.
bool settingValuesFromBytes(const std::string& name, const ModelProfile& profile,
                            const std::vector<std::uint8_t>& bytes, std::uintmax_t fileSize,
                            SettingValues& values, std::string& error);

// Whether `read -o PATH` can write its file, asked before the printer is:
// a name, a setting file extension (of `model` when given), an existing
// folder that takes files, and no file in the way that may not be replaced.
// Without an extension every name the read could write is checked.
bool checkOutputPath(const std::string& path, const ModelProfile* model, std::string& error);

// Writes a setting file through the programs' own save flow; the old file
// is replaced only when the whole image was written (files/file_io.h).
bool writeSettingFile(const std::string& path, const ModelProfile& profile, PanelType panel,
                      const SettingValues& values, std::string& error);

}  // namespace cli
}  // namespace panset
