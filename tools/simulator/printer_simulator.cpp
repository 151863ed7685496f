/*
 * Simulates a printer's remote-panel side. hostSend buffers the host's bytes and splits them into
 * start tokens and lines that end in a carriage return, which handleLine then acts on. Transfer
 * lines change staged_, and SAVE copies staged_ into nvram_. Queries append padded cells to
 * answer_, which hostReceive hands out and empties.
 */
#include "tools/simulator/printer_simulator.h"

#include <algorithm>
#include <sstream>

namespace panset {

namespace {

std::string padCell(const std::string& text) {
    // Cuts or pads the text to exactly kCellLength characters, so markers and labels compare as
    // fixed-width cells.
    std::string cell = text.substr(0, kCellLength);
    cell.resize(kCellLength, ' ');
    return cell;
}

}  // namespace

PrinterSimulator::PrinterSimulator(const ModelProfile& profile, SimulatorOptions options)
    : profile_(profile),
      catalogue_(*profile.catalogue),
      options_(std::move(options)),
      nvram_(catalogue_.defaults()),
      staged_(nvram_) {}

void PrinterSimulator::wake() { ++wakes; }

void PrinterSimulator::endConversation() {
    ++ends;
    online = false;
    // A half-received line is dropped so that it cannot join the next conversation's bytes.
    pendingInput_.clear();
}

bool PrinterSimulator::hostSend(const std::uint8_t* bytes, std::size_t count) {
    if (lost_) return false;
    // With loseAfterSends 3, three sends are taken, and the fourth and every later one return
    // false.
    if (options_.loseAfterSends >= 0 && sendCount_ >= options_.loseAfterSends) {
        lost_ = true;
        return false;
    }
    ++sendCount_;
    const std::string block(reinterpret_cast<const char*>(bytes), count);
    sends.push_back(block);
    pendingInput_ += block;
    for (;;) {
        std::size_t skip = 0;
        while (skip < pendingInput_.size() && pendingInput_[skip] == '\0') ++skip;
        pendingInput_.erase(0, skip);
        if (pendingInput_.empty()) break;
        if (pendingInput_[0] == kStartToken[0]) {
            // A start token split across sends waits for the rest. Any run of its length that
            // begins with its first byte is consumed, whether it matches or not.
            if (pendingInput_.size() < kStartToken.size()) break;
            if (pendingInput_.compare(0, kStartToken.size(), kStartToken) == 0) {
                online = true;
                // A new start discards unsaved staged changes and any answer not yet fetched.
                staged_ = nvram_;
                answer_.clear();
                group_ = WireGroup::Menu1;
            }
            pendingInput_.erase(0, kStartToken.size());
            continue;
        }
        const std::size_t end = pendingInput_.find('\r');
        // A line without its carriage return waits for the next send.
        if (end == std::string::npos) break;
        const std::string line = pendingInput_.substr(0, end);
        pendingInput_.erase(0, end + 1);
        handleLine(line);
    }
    return true;
}

void PrinterSimulator::handleLine(const std::string& line) {
    // Lines count only between a start token and EXIT or the end of the conversation.
    if (!online || line.empty()) return;
    if (line[0] == '?') {
        answerQuery(padCell(line));
    } else if (line == "EXIT   ") {
        ++exits;
        online = false;
    } else if (line == "SAVE   ") {
        ++saves;
        nvram_ = staged_;
    } else if (line == "DEFAULT" || line == "INITIAL") {
        // DEFAULT and INITIAL both reset the saved and staged values to the catalogue defaults;
        // they differ only in which counter they raise.
        ++(line == "DEFAULT" ? defaults : initials);
        nvram_ = catalogue_.defaults();
        staged_ = nvram_;
    } else if (line == "LIST   ") {
        ++lists;
    } else {
        applyTransferLine(line);
    }
}

void PrinterSimulator::applyTransferLine(const std::string& line) {
    std::string rest = line;
    for (const WireGroupInfo& group : catalogue_.groups()) {
        // An optional group token at the front switches group_, and that group then holds for the
        // lines that follow.
        if (rest.compare(0, group.groupToken.size(), group.groupToken) == 0) {
            group_ = group.group;
            rest.erase(0, group.groupToken.size());
            break;
        }
    }
    const std::size_t colon = rest.find(':');
    // The value after the colon must be exactly kOptionTextLength characters long; the label keeps
    // its colon.
    if (colon == std::string::npos || rest.size() - colon - 1 != kOptionTextLength) {
        refusedLines.push_back(line);
        return;
    }
    const std::string label = rest.substr(0, colon + 1);
    const std::string value = rest.substr(colon + 1);
    for (const SettingItem* item : catalogue_.groupItems(group_)) {
        if (item->transferLabel != label) continue;
        if (item->valueIndex == options_.refusedTransferItem) break;
        // The list may depend on the staged values and the panel. The value's position in the list
        // becomes the stored byte.
        const OptionList* list = catalogue_.optionList(item->valueIndex, staged_, options_.panel);
        if (list != nullptr) {
            const auto entry = std::find(list->begin(), list->end(), value);
            if (entry != list->end()) {
                staged_[item->valueIndex] = static_cast<std::uint8_t>(entry - list->begin());
                appliedItems.push_back(item->valueIndex);
                return;
            }
        }
        // A matching label with no list or an unknown value ends the search, and the line is
        // refused.
        break;
    }
    refusedLines.push_back(line);
}

void PrinterSimulator::cell(const std::string& text) {
    const std::string padded = padCell(text);
    answer_.insert(answer_.end(), padded.begin(), padded.end());
    answer_.push_back(options_.separator);
}

void PrinterSimulator::answerQuery(const std::string& marker) {
    if (marker == kModelMarker) {
        cell(marker);
        std::string model = options_.modelAnswer;
        // Falls back to the profile's first model answer when the options give none.
        if (model.empty() && !profile_.modelAnswers.empty()) model = profile_.modelAnswers[0].name;
        cell(options_.wrongModel ? "XX9999  " : model);
    } else if (marker == kOptionMarker) {
        cell(marker);
        if (options_.panel == PanelType::Lcd) cell(kLcdOption);
        // The option answer always ends with a form feed and a separator; the LCD cell comes
        // before them only on an LCD panel.
        answer_.push_back(kFormFeed);
        answer_.push_back(options_.separator);
    } else if (marker == kVersionMarker) {
        cell(marker);
        cell(options_.firmwareCode);
    } else if (marker == kNvramMarker) {
        cell(marker);
        for (const WireGroupInfo& group : catalogue_.groups()) {
            for (const SettingItem* item : catalogue_.groupItems(group.group)) {
                const OptionText* text =
                    catalogue_.optionText(item->valueIndex, nvram_, options_.panel);
                // Items with no text for the current values are left out, and refusedItem is
                // answered with a text that is in no list.
                if (text == nullptr) continue;
                cell(group.wireLabel);
                cell(item->wireLabel);
                cell(item->valueIndex == options_.refusedItem ? "#######" : *text + " ");
            }
        }
    }
}

bool PrinterSimulator::hostReceive(Bytes& answer) {
    answer.clear();
    if (lost_ || options_.noAnswer) return false;
    // The swap hands over everything answered since the last receive and leaves answer_ empty; a
    // cut answer loses its tail.
    answer.swap(answer_);
    if (options_.cutAnswer > 0 && answer.size() > options_.cutAnswer) {
        answer.resize(options_.cutAnswer);
    }
    return true;
}

std::string PrinterSimulator::dumpNvram() const {
    std::string out;
    for (const WireGroupInfo& group : catalogue_.groups()) {
        for (const SettingItem* item : catalogue_.groupItems(group.group)) {
            const OptionText* text =
                catalogue_.optionText(item->valueIndex, nvram_, options_.panel);
            out += group.wireLabel + item->wireLabel + (text ? *text : std::string("?")) + "\n";
        }
    }
    return out;
}

bool PrinterSimulator::loadNvram(const std::string& dump) {
    std::istringstream in(dump);
    std::string line;
    // The dump is applied to a copy, so a bad line leaves nvram_ unchanged. An empty dump succeeds
    // and changes nothing.
    SettingValues values = nvram_;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line.size() != 2 * kCellLength + kOptionTextLength) return false;
        const std::string groupLabel = line.substr(0, kCellLength);
        const std::string itemLabel = line.substr(kCellLength, kCellLength);
        const std::string value = line.substr(2 * kCellLength);
        bool applied = false;
        for (const WireGroupInfo& group : catalogue_.groups()) {
            if (group.wireLabel != groupLabel) continue;
            for (const SettingItem* item : catalogue_.groupItems(group.group)) {
                if (item->wireLabel != itemLabel) continue;
                const OptionList* list =
                    catalogue_.optionList(item->valueIndex, values, options_.panel);
                if (list == nullptr) return false;
                const auto entry = std::find(list->begin(), list->end(), value);
                if (entry == list->end()) return false;
                values[item->valueIndex] = static_cast<std::uint8_t>(entry - list->begin());
                applied = true;
            }
        }
        if (!applied) return false;
    }
    nvram_ = values;
    return true;
}

}  // namespace panset
