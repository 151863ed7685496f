#include "profiles/common/option_lists.h"

#include <initializer_list>
#include <string>

namespace panset::lists {
namespace {

OptionList texts(std::initializer_list<const char*> entries) {
    OptionList list;
    list.reserve(entries.size());
    for (const char* entry : entries) list.push_back(padOption(entry));
    return list;
}

// `text` left-aligned in a field of `width` characters.
std::string leftIn(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// `text` right-aligned in a field of `width` characters.
std::string rightIn(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The panel's signed adjustments: "-", the magnitude right-aligned in two,
// then the unit ("- 9/180"); zero and above left-aligned in three ("9  /180").
std::string signedStep(int value, const char* unit) {
    if (value < 0) {
        std::string text = "-";
        return text.append(rightIn(std::to_string(-value), 2)).append(unit);
    }
    return leftIn(std::to_string(value), 3) + unit;
}

// Tenths written with one decimal: 45 gives "4.5", 110 gives "11.0".
std::string tenths(int value) {
    return std::to_string(value / 10) + "." + std::to_string(value % 10);
}

// A paper length: the number in five characters, then "IN" ("4.5  IN", "10.0 IN").
OptionText inches(int tenthsOfInch) { return padOption(leftIn(tenths(tenthsOfInch), 5) + "IN"); }

OptionList lengthsThenLine(std::initializer_list<int> tenthsOfInch) {
    OptionList list;
    for (int value : tenthsOfInch) list.push_back(inches(value));
    list.push_back(padOption("LINE"));
    return list;
}

// Numbers left-aligned in `width`, followed by `unit`, for first..last in `step`s.
OptionList numbered(int first, int last, int step, std::size_t width, const char* unit) {
    OptionList list;
    for (int value = first; value <= last; value += step) {
        list.push_back(padOption(leftIn(std::to_string(value), width) + unit));
    }
    return list;
}

OptionList numbered(std::initializer_list<int> values, std::size_t width, const char* unit) {
    OptionList list;
    for (int value : values) list.push_back(padOption(leftIn(std::to_string(value), width) + unit));
    return list;
}

}  // namespace

// ---------------------------------------------------------------- MENU1/MENU2

const OptionList& emulations() {
    static const OptionList list = texts({"DPL24C+", "XL24E", "ESC/P2"});
    return list;
}

const OptionList& fonts19() {
    static const OptionList list =
        texts({"COUR 10", "PRSTG12", "COMPRSD", "BOLDFCE", "PICA 10", "CORRESP", "OCR-B", "OCR-A",
               "COUR-N", "COUR-B", "COUR-I", "N.SAN-N", "N.SAN-B", "N.SAN-I", "TIMLS-N", "TIMLS-B",
               "TIMLS-I", "DOWNLD0", "DOWNLD1"});
    return list;
}

const OptionList& fonts18() {
    // The download font 1 exists only under DPL24C+.
    static const OptionList list(fonts19().begin(), fonts19().end() - 1);
    return list;
}

const OptionList& qualities() {
    static const OptionList list = texts({"LETTER", "REPORT", "DRAFT", "HI-DRFT", "SH-DRFT"});
    return list;
}

const OptionList& pitches() {
    static const OptionList list = [] {
        OptionList built;
        for (const char* cpi : {"2.5", "3", "5", "6", "10", "12", "15", "17", "18", "20"}) {
            built.push_back(padOption(leftIn(cpi, 3) + "CPI"));
        }
        built.push_back(padOption("PROP SP"));
        return built;
    }();
    return list;
}

const OptionList& lineSpacings() {
    static const OptionList list = numbered(1, 8, 1, 1, " LPI");
    return list;
}

const OptionList& charSizes3() {
    static const OptionList list = texts({"NORMAL", "2 TIMES", "4 TIMES"});
    return list;
}

const OptionList& charSizes2() {
    static const OptionList list = texts({"NORMAL", "2 TIMES"});
    return list;
}

const OptionList& attributes5() {
    static const OptionList list = texts({"NONE", "ITALICS", "CONDNSD", "SHADOW", "BOLD"});
    return list;
}

const OptionList& attributes4() {
    static const OptionList list = texts({"NONE", "ITALICS", "SHADOW", "BOLD"});
    return list;
}

const OptionList& lengths15() {
    static const OptionList list =
        lengthsThenLine({30, 35, 40, 50, 55, 60, 70, 80, 85, 110, 116, 120, 140, 180});
    return list;
}

const OptionList& lengths38() {
    static const OptionList list = [] {
        OptionList built;
        for (int value = 40; value <= 220; value += 5) built.push_back(inches(value));
        built.push_back(padOption("LINE"));
        return built;
    }();
    return list;
}

const OptionList& pageLinesTens() {
    static const OptionList list = numbered(0, 90, 10, 3, "LINE");
    return list;
}

const OptionList& pageLinesUnits() {
    static const OptionList list = numbered(0, 9, 1, 3, "LINE");
    return list;
}

const OptionList& leftEndColumns() {
    static const OptionList list = numbered(1, 41, 1, 3, "COLM");
    return list;
}

const OptionList& topMargins() {
    static const OptionList list = numbered(1, 10, 1, 3, "LINE");
    return list;
}

const OptionList& sets62() {
    static const OptionList list = texts(
        {"USA",     "UK",      "GERMAN",  "FRENCH",  "ITALIAN", "SPANISH", "SWEDISH", "DANISH1",
         "PAGE437", "PAGE850", "PAGE860", "PAGE863", "PAGE865", "ECMA94",  "DANISH2", "FINNISH",
         "NORWEGN", "ISO8859", "PG852",   "PG852-T", "PG855",   "PG866",   "HUNGARY", "HUNG-T",
         "SLOV",    "SLOV-T",  "POLISH",  "POLSH-T", "MAZOWIA", "MAZOW-T", "LATIN2",  "LATN2-T",
         "KAMENIC", "KAMEN-T", "TURKY",   "TURKY-T", "CYRILIC", "IBM437",  "IBM851",  "ELOT928",
         "PG-DHN",  "LATIN-P", "ISO-LTN", "LITHUA1", "LITHUA2", "MIK",     "MACEDON", "PG-MAC",
         "ELOT927", "ABG",     "ABY",     "DEC GR",  "GREEK11", "PG862",   "HBR-DEC", "HBR-OLD",
         "ISO-TUK", "RUSCII",  "LATIN-9", "WCP1250", "WCP1251", "WCP1252"});
    return list;
}

const OptionList& sets66() {
    static const OptionList list = texts(
        {"USA",     "UK",      "GERMAN",  "SWEDISH", "DANISH1", "ITALIAN", "SPANSH1", "SPANSH2",
         "JAPAN",   "NORWEGN", "LATIN A", "FRENCH",  "PAGE437", "PAGE850", "PAGE860", "PAGE863",
         "PAGE865", "ECMA94",  "DANISH2", "ISO8859", "PG852",   "PG852-T", "PG855",   "PG866",
         "HUNGARY", "HUNG-T",  "SLOV",    "SLOV-T",  "POLISH",  "POLSH-T", "MAZOWIA", "MAZOW-T",
         "LATIN2",  "LATN2-T", "KAMENIC", "KAMEN-T", "TURKY",   "TURKY-T", "CYRILIC", "IBM437",
         "IBM851",  "ELOT928", "PG-DHN",  "LATIN-P", "ISO-LTN", "LITHUA1", "LITHUA2", "MIK",
         "MACEDON", "PG-MAC",  "ELOT927", "ABG",     "ABY",     "DEC GR",  "GREEK11", "PG862",
         "HBR-DEC", "HBR-OLD", "ISO-TUK", "KOREA",   "LEGAL",   "RUSCII",  "LATIN-9", "WCP1250",
         "WCP1251", "WCP1252"});
    return list;
}

const OptionList& charSetsNumbered() {
    static const OptionList list = texts({"SET1", "SET2"});
    return list;
}

const OptionList& charSetsItalic() {
    static const OptionList list = texts({"ITALIC", "GRAPHIC"});
    return list;
}

const OptionList& onOff() {
    static const OptionList list = texts({"ON", "OFF"});
    return list;
}

const OptionList& perforationSkips() {
    static const OptionList list = texts({"SKIP", "NO-SKIP"});
    return list;
}

const OptionList& widths() {
    static const OptionList list = texts({"8.0 IN", "11.0 IN", "11.4 IN", "13.6 IN"});
    return list;
}

const OptionList& zeroFonts() {
    static const OptionList list = texts({"NO-SLSH", "SLASH"});
    return list;
}

const OptionList& enableDisable() {
    static const OptionList list = texts({"ENABLE", "DISABLE"});
    return list;
}

const OptionList& crCodes() {
    static const OptionList list = texts({"CR ONLY", "CR & LF"});
    return list;
}

const OptionList& lfCodes() {
    static const OptionList list = texts({"LF ONLY", "LF & CR"});
    return list;
}

const OptionList& rightEnds() {
    static const OptionList list = texts({"WRAP", "OVR-PRT"});
    return list;
}

const OptionList& cpi15Types() {
    static const OptionList list = texts({"COMPRS1", "COMPRS2", "NOCMPRS"});
    return list;
}

// ------------------------------------------------------------------- HARDWARE

const OptionList& paperOuts() {
    static const OptionList list = texts({"CNTONLY", "DETECT", "IGNORE"});
    return list;
}

const OptionList& printDirections() {
    static const OptionList list = texts({"BI-DIR", "UNI-DIR"});
    return list;
}

const OptionList& buzzers() {
    static const OptionList list = texts({"ON", "ON-1", "ON-2", "OFF"});
    return list;
}

const OptionList& wordLengths() {
    static const OptionList list = texts({"8 BIT", "7 BIT"});
    return list;
}

const OptionList& buffers() {
    static const OptionList list = texts(
        {"NONE", "256BYTE", " 2KBYTE", " 8KBYTE", "24KBYTE", "32KBYTE", "96KBYTE", "128KBYT"});
    return list;
}

const OptionList& sensorLevels() {
    static const OptionList list = [] {
        OptionList built;
        for (int percent = 120; percent >= 60; percent -= 10) {
            built.push_back(padOption(std::to_string(percent) + "%"));
        }
        return built;
    }();
    return list;
}

const OptionList& standbyTimes() {
    static const OptionList list = numbered({1, 3, 5, 10, 20, 30}, 0, "MIN");
    return list;
}

const OptionList& interfaces() {
    static const OptionList list = [] {
        OptionList built = texts({"PARALEL", "SERIAL", "USB"});
        // Automatic switching after 2 to 20 seconds: "AUTO-2S" ... "AUTO20S".
        for (int seconds : {2, 4, 6, 10, 15, 20}) {
            const std::string count = std::to_string(seconds);
            built.push_back(padOption((seconds < 10 ? "AUTO-" : "AUTO") + count + "S"));
        }
        return built;
    }();
    return list;
}

const OptionList& serialFormats() {
    static const OptionList list = texts({"8NONE 1", "8NONE 2", "8EVEN 1", "8 ODD 1", "7EVEN 1",
                                          "7 ODD 1", "7MARK1", "7SPACE1", "7EVEN 2", "7 ODD 2"});
    return list;
}

const OptionList& baudRates() {
    static const OptionList list = numbered({150, 300, 600, 1200, 2400, 4800, 9600, 19200}, 0, "");
    return list;
}

const OptionList& protocols() {
    static const OptionList list = texts({"XON/XOF", "DTR", "REV-CHL"});
    return list;
}

const OptionList& detectIgnore() {
    static const OptionList list = texts({"DETECT", "IGNORE"});
    return list;
}

const OptionList& duplexModes() {
    static const OptionList list = texts({"FULL", "HALF"});
    return list;
}

// --------------------------------------------------------------------- ADJUST

const OptionList& origins69() {
    static const OptionList list = [] {
        // -1 to 1 sixths, then the 1.8/6 inch stop, then 2 to 66 sixths.
        OptionList built = numbered(-1, 1, 1, 2, "/6 IN");
        built.push_back(padOption("1.8/6IN"));
        for (const OptionText& text : numbered(2, 66, 1, 2, "/6 IN")) built.push_back(text);
        return built;
    }();
    return list;
}

const OptionList& fine30() {
    static const OptionList list = numbered(0, 29, 1, 2, "/180");
    return list;
}

const OptionList& bottoms61() {
    static const OptionList list = [] {
        OptionList built;
        for (int value = -30; value <= 30; ++value)
            built.push_back(padOption(signedStep(value, "/180")));
        return built;
    }();
    return list;
}

const OptionList& lefts21() {
    static const OptionList list = [] {
        OptionList built;
        for (int value = -10; value <= 10; ++value)
            built.push_back(padOption(signedStep(value, "/90")));
        return built;
    }();
    return list;
}

const OptionList& lineAdjustments8() {
    static const OptionList list = [] {
        OptionList built;
        for (int value : {-14, -9, -4, 0, 4, 9, 14})
            built.push_back(padOption(signedStep(value, "/360")));
        built.push_back(padOption("GRAPHIC"));
        return built;
    }();
    return list;
}

const OptionList& leftOrigins17() {
    static const OptionList list = [] {
        // 0 and 1 ninths, the 1.8/9 inch stop, then 2 to 15 ninths.
        OptionList built = numbered(0, 1, 1, 3, "/9");
        built.push_back(padOption("1.8/9"));
        for (const OptionText& text : numbered(2, 15, 1, 3, "/9")) built.push_back(text);
        return built;
    }();
    return list;
}

const OptionList& leftFine10() {
    static const OptionList list = numbered(0, 9, 1, 3, "/90");
    return list;
}

const OptionList& continuousCuts21() {
    // The printable-area stops of continuous forms, in 1/180 inch.
    static const OptionList list = numbered({71,  74,  78,  81,  85,  88,  92,  95,  99,  102, 106,
                                             109, 113, 116, 120, 124, 128, 131, 135, 138, 142},
                                            3, "/180");
    return list;
}

const OptionList& sheetCuts19() {
    // The printable-area stops of single sheets, in 1/180 inch.
    static const OptionList list = numbered(
        {7, 10, 14, 17, 20, 24, 28, 31, 35, 38, 43, 46, 50, 53, 57, 60, 64, 67, 71}, 3, "/180");
    return list;
}

const OptionList& slants5() {
    static const OptionList list = numbered(7, 35, 7, 2, "/360");
    return list;
}

const OptionList& amountsLed() {
    static const OptionList list = texts({"AUTO", "MANUAL"});
    return list;
}

const OptionList& amountsLcd() {
    static const OptionList list = [] {
        OptionList built = texts({"AUTO"});
        for (char gap : std::string("123456789ABCD"))
            built.push_back(padOption(std::string("GAP-") + gap));
        return built;
    }();
    return list;
}

// --------------------------------------------------------------------- CONFIG

const OptionList& autoManual() {
    static const OptionList list = texts({"AUTO", "MANUAL"});
    return list;
}

const OptionList& tearPositions() {
    static const OptionList list = texts({"VISIBLE", "ALWAYS"});
    return list;
}

const OptionList& tearDelays() {
    static const OptionList list = numbered({0, 1, 2, 4, 6}, 0, " SEC");
    return list;
}

const OptionList& autoButton() {
    static const OptionList list = texts({"AUTO", "BUTTON"});
    return list;
}

const OptionList& loadTimes() {
    static const OptionList list = [] {
        OptionList built;
        for (int value = 5; value <= 30; value += 5)
            built.push_back(padOption(tenths(value) + " SEC"));
        return built;
    }();
    return list;
}

const OptionList& decodeTimings() {
    static const OptionList list = texts({"DIRECT", "QUEUED"});
    return list;
}

const OptionList& edgeDetections() {
    static const OptionList list = texts({"ENABLE1", "ENABLE2", "DISABLE"});
    return list;
}

const OptionList& offlineOnline() {
    static const OptionList list = texts({"OFFLINE", "ONLINE"});
    return list;
}

const OptionList& lockLevels() {
    static const OptionList list = texts({"NONE", "SETUP", "ALL"});
    return list;
}

const OptionList& paperEndTimings() {
    static const OptionList list = texts({"TRACTOR", "EDGE"});
    return list;
}

const OptionList& precisionSpeed() {
    static const OptionList list = texts({"PRCISIN", "SPEED"});
    return list;
}

const OptionList& driverSetup() {
    static const OptionList list = texts({"DRIVER", "SETUP"});
    return list;
}

const OptionList& frontRear() {
    static const OptionList list = texts({"FRONT", "REAR"});
    return list;
}

const OptionList& headPositions() {
    static const OptionList list = texts({"POSN1", "POSN2"});
    return list;
}

const OptionList& skewDetections() {
    static const OptionList list = texts({"PRCISIN", "SPEED", "DISABLE"});
    return list;
}

const OptionList& ffCodes() {
    static const OptionList list = texts({"EJECT", "FORM-FD"});
    return list;
}

const OptionList& continuousLoads() {
    static const OptionList list = texts({"PRCIS-1", "PRCIS-2", "SPEED"});
    return list;
}

const OptionList& csfLoads() {
    static const OptionList list = texts({"NORMAL", "SWBACK"});
    return list;
}

const OptionList& normalAlways() {
    static const OptionList list = texts({"NORMAL", "ALWAYS"});
    return list;
}

const OptionList& printModes() {
    static const OptionList list = texts({"NORMAL", "HISPEED", "QUIET"});
    return list;
}

const OptionList& modes3() {
    static const OptionList list = texts({"MODE1", "MODE2", "MODE3"});
    return list;
}

const OptionList& modes2() {
    static const OptionList list = texts({"MODE1", "MODE2"});
    return list;
}

const OptionList& powerOnPositions() {
    static const OptionList list = texts({"NORMAL", "TEAROFF"});
    return list;
}

}  // namespace panset::lists
