/*
 * Builds the byte blocks a read sends and decodes the printer's answer into setting values. An
 * answer moves in nine-byte steps, an eight-byte cell and a separator. Each scan looks for its
 * marker cell and returns the position where the next scan starts, so a marker missing early sends
 * every later scan to the answer's end. answerContents runs the same scans on local copies only to
 * report what the answer held.
 */
#include "link/panel_language.h"

#include <algorithm>
#include <cstring>

namespace panset {

// Split in two because a hex escape takes every hex digit after it, and "\x1be" would be read as
// one character.
const std::string kStartToken = std::string("\x1b") + "eONLINE";
// Each query is an eight-byte cell and a carriage return, nine bytes, the same stride the answer
// uses.
const std::string kModelQuery = "?MODEL  \r";
const std::string kOptionQuery = "?OPTION \r";
const std::string kVersionQuery = "?VER    \r";
const std::string kNvramQuery = "?NVRAM  \r";
const std::string kExitToken = "EXIT   \r";
const std::string kDefaultToken = "DEFAULT\r";
const std::string kInitialToken = "INITIAL\r";
const std::string kListBlock = "LIST   \rEXIT   \r";
const std::string kSaveBlock = "SAVE   \rEXIT   \r";

const std::string kModelMarker = "?MODEL  ";
const std::string kOptionMarker = "?OPTION ";
const std::string kVersionMarker = "?VER    ";
const std::string kNvramMarker = "?NVRAM  ";
const std::string kLcdOption = "LCD     ";

namespace {

bool matchesAt(const Bytes& answer, std::size_t position, const std::string& text) {
    // Checked as a difference, so a position past the end, or a text longer than what is left,
    // gives false without overflow.
    if (position > answer.size() || answer.size() - position < text.size()) return false;
    return std::memcmp(answer.data() + position, text.data(), text.size()) == 0;
}

}  // namespace

bool queriesEndWithExit(const ModelProfile& profile) { return profile.traits.queriesEndWithExit; }

// For example, a start-up block with options and no EXIT is ?MODEL, ?OPTION, ?VER and ?NVRAM, 36
// bytes. A plain read is 17 bytes either way, since the eight zero bytes take the place of the
// eight-byte EXIT.
std::string queryBlock(const ModelProfile& profile, ReadRequest request) {
    const std::string options = profile.traits.asksOptions ? kOptionQuery : std::string();
    const std::string end = profile.traits.queriesEndWithExit ? kExitToken : std::string();
    switch (request) {
        case ReadRequest::StartUp:
            return kModelQuery + options + kVersionQuery + kNvramQuery + end;
        case ReadRequest::Reading:
        case ReadRequest::AfterDefaulting:
            return profile.traits.queriesEndWithExit ? kNvramQuery + kExitToken
                                                     : kNvramQuery + std::string(8, '\0');
        default:
            return std::string();
    }
}

// Tries every byte offset, not only cell boundaries; a miss returns answer size, which callers
// test with >=.
std::size_t findMarker(const Bytes& answer, std::size_t from, const std::string& marker) {
    for (std::size_t position = from; position < answer.size(); ++position) {
        if (matchesAt(answer, position, marker)) return position;
    }
    return answer.size();
}

ModelCheck checkModel(const Bytes& answer, const ModelProfile& profile, int& reportedModelCode) {
    const std::size_t hit = findMarker(answer, 0, kModelMarker);
    if (hit >= answer.size()) return {false, answer.size()};
    const std::size_t cell = hit + kCellStride;
    // The first listed name that matches wins. When none does, the code keeps the caller's value,
    // and that is what decodeAnswer compares.
    for (const NamedCode& model : profile.modelAnswers) {
        if (matchesAt(answer, cell, model.name)) {
            reportedModelCode = model.modelCode;
            break;
        }
    }
    // Capped at answer size for a marker that ends the answer, so later subtractions cannot wrap.
    return {true, std::min(cell, answer.size())};
}

std::size_t scanOptions(const Bytes& answer, std::size_t from, PanelType& panel) {
    const std::size_t hit = findMarker(answer, from, kOptionMarker);
    // A missing marker and a missing form feed both return answer size, so the version and
    // settings scans that follow find nothing.
    if (hit >= answer.size()) return answer.size();
    std::size_t position = hit + kCellStride;
    while (position < answer.size()) {
        if (matchesAt(answer, position, kLcdOption)) {
            panel = PanelType::Lcd;
            position += kCellStride;
        } else if (answer[position] == kFormFeed) {
            return position;
        } else {
            ++position;
        }
    }
    return answer.size();
}

int firmwareLevelOf(const ModelProfile& profile, const std::string& code) {
    for (std::size_t i = 0; i < profile.firmwareCodes.size(); ++i) {
        if (profile.firmwareCodes[i] == code) return static_cast<int>(i);
    }
    // An unknown code ranks one past the last listed code: with three codes it gives 3.
    return static_cast<int>(profile.firmwareCodes.size());
}

std::size_t scanVersion(const Bytes& answer, std::size_t from, const ModelProfile& profile,
                        int& firmwareLevel) {
    const std::size_t hit = findMarker(answer, from, kVersionMarker);
    if (hit >= answer.size()) return answer.size();
    const std::size_t cell = hit + kCellStride;
    std::string code;
    if (cell <= answer.size() && answer.size() - cell >= 3) {
        code.assign(reinterpret_cast<const char*>(answer.data() + cell), 3);
    }
    // A code cut by the end of the answer is not one of the listed codes.
    firmwareLevel = firmwareLevelOf(profile, code);
    // The marker position, not past its cell, so the settings scan starts at the version marker.
    return hit;
}

bool scanSettings(const Bytes& answer, std::size_t from, const SettingCatalogue& catalogue,
                  SettingValues& readValues, PanelType panel, const RefusedItem& refused,
                  std::vector<RecordSeen>* seen) {
    // Sized and cleared before the marker is looked for, so an answer without ?NVRAM reports every
    // item as None.
    if (seen != nullptr)
        seen->assign(static_cast<std::size_t>(catalogue.itemCount()), RecordSeen::None);
    const std::size_t hit = findMarker(answer, from, kNvramMarker);
    if (hit >= answer.size()) return false;
    // The defaults are loaded only once the marker is found; without it readValues stay as the
    // caller had them.
    readValues = catalogue.defaults();

    // The items of each group once, in catalogue order.
    std::vector<std::vector<const SettingItem*>> groupItems;
    for (const WireGroupInfo& group : catalogue.groups()) {
        groupItems.push_back(catalogue.groupItems(group.group));
    }

    std::size_t position = hit + kCellStride;
    while (position < answer.size()) {
        bool stored = false;
        for (std::size_t g = 0; g < catalogue.groups().size() && !stored; ++g) {
            if (!matchesAt(answer, position, catalogue.groups()[g].wireLabel)) continue;
            position += kCellStride;
            for (const SettingItem* item : groupItems[g]) {
                if (!matchesAt(answer, position, item->wireLabel)) continue;
                position += kCellStride;
                // The list can depend on values stored earlier in this same scan and on the panel
                // type, so record order in the answer matters.
                const OptionList* list = catalogue.optionList(item->valueIndex, readValues, panel);
                bool found = false;
                const bool whole =
                    position <= answer.size() && answer.size() - position >= kOptionTextLength;
                if (list != nullptr && whole) {
                    const std::string text(reinterpret_cast<const char*>(answer.data() + position),
                                           kOptionTextLength);
                    const auto entry = std::find(list->begin(), list->end(), text);
                    if (entry != list->end()) {
                        readValues[item->valueIndex] =
                            static_cast<std::uint8_t>(entry - list->begin());
                        found = true;
                    }
                }
                // A record cut by the end of the answer leaves its mark as it was, though refused
                // is still called for it below.
                if (seen != nullptr && whole) {
                    (*seen)[static_cast<std::size_t>(item->valueIndex)] =
                        found ? RecordSeen::Taken : RecordSeen::Refused;
                }
                if (found) {
                    position += kCellStride;
                    stored = true;
                    break;
                }
                // Refused: the remaining labels of the group are tried at the
                // value cell, then the following groups.
                if (refused) refused(*item);
            }
        }
        // After a failed try the scan moves one byte on from where the matched labels left it, not
        // back to the group label.
        if (!stored) ++position;
    }
    return true;
}

DecodeResult decodeAnswer(const Bytes& answer, ReadRequest request, const ModelProfile& profile,
                          int selectedModelCode, DecodeTarget target, const RefusedItem& refused) {
    DecodeResult result;
    std::size_t position = 0;
    if (request == ReadRequest::StartUp) {
        const ModelCheck model = checkModel(answer, profile, target.reportedModelCode);
        // Only a found marker naming another code rejects the answer. A missing marker gives
        // position answer size, so the settings scan then returns false.
        if (model.markerFound && target.reportedModelCode != selectedModelCode) {
            result.otherModel = true;
            // Returned before any other scan, so readValues, the panel and the firmware level are
            // untouched.
            return result;
        }
        position = model.position;
        if (profile.traits.asksOptions) position = scanOptions(answer, position, target.panel);
        position = scanVersion(answer, position, profile, target.firmwareLevel);
    }
    result.nvramSeen = scanSettings(answer, position, *profile.catalogue, target.readValues,
                                    target.panel, refused);
    return result;
}

bool AnswerContents::complete() const {
    // Model and version are required only of a start-up answer.
    return nvramSeen && missing.empty() && (!startUp || (modelSeen && versionSeen));
}

AnswerContents answerContents(const Bytes& answer, ReadRequest request,
                              const ModelProfile& profile) {
    AnswerContents contents;
    SettingValues values = profile.catalogue->defaults();
    int reported = 0;
    int firmware = 0;
    PanelType panel = PanelType::Led;
    std::size_t position = 0;
    contents.startUp = request == ReadRequest::StartUp;
    if (contents.startUp) {
        const ModelCheck model = checkModel(answer, profile, reported);
        // With the cell at 9 after a marker at 0, an answer of at least 17 bytes counts as holding
        // the model.
        contents.modelSeen = model.markerFound && answer.size() - model.position >= kCellLength;
        position = model.position;
        if (profile.traits.asksOptions) position = scanOptions(answer, position, panel);
        const std::size_t version = scanVersion(answer, position, profile, firmware);
        // Twelve bytes from the marker: the nine-byte cell step and three code characters.
        contents.versionSeen =
            version < answer.size() && answer.size() - version >= kCellStride + 3;
        position = version;
    }
    std::vector<RecordSeen> seen;
    contents.nvramSeen =
        scanSettings(answer, position, *profile.catalogue, values, panel, nullptr, &seen);
    // Both lists follow catalogue item order, and an item seen twice counts by its last whole
    // record.
    for (const SettingItem& item : profile.catalogue->items()) {
        const RecordSeen what = seen[static_cast<std::size_t>(item.valueIndex)];
        if (what == RecordSeen::None) contents.missing.push_back(&item);
        if (what == RecordSeen::Refused) contents.refused.push_back(&item);
    }
    return contents;
}

}  // namespace panset
