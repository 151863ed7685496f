/*
 * Generates the option lists of the older firmware on demand. Each public accessor keeps its list
 * in a function-local static, which is built on the first call and returned by reference on every
 * later call, so a caller may keep the reference for the rest of the program. The
 * anonymous-namespace helpers turn each layout rule into texts through padOption. The language
 * lists are filtered copies of the shared sets62() and sets66() lists.
 */
#include "profiles/common/older_lists.h"

#include <algorithm>
#include <string>

#include "profiles/common/option_lists.h"

namespace panset::lists {
namespace {

// The number left-aligned in a field of `width` characters.
std::string leftAligned(int number, std::size_t width) {
    std::string text = std::to_string(number);
    // Only pads and never cuts a number short: leftAligned(7, 2) gives "7 ", but leftAligned(123,
    // 2) stays "123".
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

OptionList padAll(std::initializer_list<const char*> texts) {
    OptionList list;
    for (const char* text : texts) list.push_back(padOption(text));
    return list;
}

OptionList originsFrom(std::initializer_list<const char*> head) {
    OptionList list = padAll(head);
    // The three head entries plus the 64 values from 3 to 66 make 67 entries; 3 becomes "3 /6 IN"
    // and 66 becomes "66/6 IN".
    for (int sixths = 3; sixths <= 66; ++sixths) {
        list.push_back(padOption(leftAligned(sixths, 2) + "/6 IN"));
    }
    return list;
}

// "-21/360" ... "-7 /360", "0  /360", "7  /360" ... "21 /360", "GRAPHIC".
OptionList spacingSteps(int limit) {
    OptionList list;
    // Steps of seven end exactly on +limit only when limit is a multiple of seven;
    // spacingSteps(21) gives -21, -14, -7, 0, 7, 14, 21, and GRAPHIC then makes eight entries.
    for (int step = -limit; step <= limit; step += 7) {
        std::string number = step < 0 ? "-" : "";
        // Negative magnitudes take two places after the sign and the others take three, so every
        // number spans three characters: -7 gives "-7 " and 7 gives "7  ".
        number += step < 0 ? leftAligned(-step, 2) : leftAligned(step, 3);
        list.push_back(padOption(number + "/360"));
    }
    list.push_back(padOption("GRAPHIC"));
    return list;
}

// The printer's older firmware has no Windows code pages.
OptionList withoutWindowsPages(const OptionList& sets) {
    OptionList list;
    for (const OptionText& text : sets) {
        // rfind from position 0 only matches at the start, so every text that begins with "WCP125"
        // is dropped and the rest keep their relative order.
        if (text.rfind("WCP125", 0) != 0) list.push_back(text);
    }
    return list;
}

}  // namespace

const OptionList& origins67() {
    static const OptionList list = originsFrom({"1 /6 IN", "2 /6 IN", "1.8/6IN"});
    return list;
}

const OptionList& sortedOrigins67() {
    // Uses the same head texts as origins67 with 1.8 moved between 1 and 2; the entries from 3
    // onward are identical, so indexes past 2 agree in both lists.
    static const OptionList list = originsFrom({"1 /6 IN", "1.8/6IN", "2 /6 IN"});
    return list;
}

const OptionList& tenths18() {
    static const OptionList list = [] {
        OptionList built;
        for (int tenths = 0; tenths <= 17; ++tenths) {
            // Values 0 to 17 make 18 entries, and one-digit values are padded to two places, as in
            // "0 /10IN".
            built.push_back(padOption(leftAligned(tenths, 2) + "/10IN"));
        }
        return built;
    }();
    return list;
}

const OptionList& leftFine9() {
    static const OptionList list = [] {
        OptionList built;
        for (int step = 0; step <= 8; ++step) {
            // The digit is written bare, with no field width, so the text before padding is as
            // short as "0/90".
            built.push_back(padOption(std::to_string(step) + "/90"));
        }
        return built;
    }();
    return list;
}

const OptionList& languageSets59() {
    static const OptionList list = withoutWindowsPages(sets62());
    return list;
}

const OptionList& languageSets63() {
    static const OptionList list = withoutWindowsPages(sets66());
    return list;
}

const OptionList& spacing21() {
    static const OptionList list = spacingSteps(21);
    return list;
}

const OptionList& spacing28() {
    static const OptionList list = spacingSteps(28);
    return list;
}

const OptionList& qualityFourLevels() {
    static const OptionList list = padAll({"LETTER", "REPORT", "DRAFT", "HI-DRFT"});
    return list;
}

const OptionList& offOn() {
    static const OptionList list = padAll({"OFF", "ON"});
    return list;
}

const OptionList& ignoreDetect() {
    static const OptionList list = padAll({"IGNORE", "DETECT"});
    return list;
}

const OptionList& manualAuto() {
    static const OptionList list = padAll({"MANUAL", "AUTO"});
    return list;
}

const OptionList& disableEnable() {
    static const OptionList list = padAll({"DISABLE", "ENABLE"});
    return list;
}

const OptionList& buzzerOnOff() {
    static const OptionList list = padAll({"ON", "OFF"});
    return list;
}

const OptionList& sheetFeederType() {
    static const OptionList list = padAll({"ASF", "PAPRPRO"});
    return list;
}

const OptionList& cutValues() {
    static const OptionList list = padAll({"71/180", "99/180"});
    return list;
}

const OptionList& alwaysNormal() {
    static const OptionList list = padAll({"ALWAYS", "NORMAL"});
    return list;
}

const OptionList& normalQuiet() {
    static const OptionList list = padAll({"NORMAL", "QUIET"});
    return list;
}

const OptionList& compress15() {
    static const OptionList list = padAll({"COMPRES", "NOCMPRS"});
    return list;
}

}  // namespace panset::lists
